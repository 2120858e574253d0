// A first launch from an empty data directory, a measurement of the user's
// own recording, labelling it, the charts, the options, the FAQ, the menus and
// quitting, all by keys on whatever has the keyboard focus, as a user
// without a mouse would. The recording plays on a virtual clock.
#include "testing/HistoryRecords.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "app/DesktopApplication.h"
#include "capture/ChosenCamera.h"
#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/shared/MainLayout.h"
#include "app/results/ResultsLabelsView.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "app/shared/ToggleSwitch.h"
#include "support/DiagnosticsOption.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "history/MeasurementRecord.h"
#include "platform/queue/MainQueue.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/FirstTimeNote.h"
#include "support/ReleaseNotesSource.h"
#include "testing/MailComposerRecorder.h"
#include "testing/OwnRecording.h"
#include "testing/TemporaryDirectory.h"
#include "testing/TestContext.h"
#include "testing/UrlOpenerRecorder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <functional>

namespace lumitra::app {
namespace {

using testing::storedRecords;

using namespace std::chrono_literals;
using testing::settle;

class KeyboardWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context_.setAlertPresenter(std::make_shared<platform::ui::QtAlertPresenter>(context_.colours()));
        context_.setMailComposer(std::make_shared<testing::MailComposerRecorder>());
        context_.setUrlOpener(std::make_shared<testing::UrlOpenerRecorder>());
        testing::writeOwnRecording(recordings_ / "fingertip-72bpm.mp4");
        context_.setCameraChoice(capture::ChosenCamera::file(recordings_ / "fingertip-72bpm.mp4"));
    }

    testing::TemporaryDirectory recordings_;

    // Runs the event loop and the virtual clock until `done` holds.
    static bool waitFor(const std::function<bool()>& done, platform::queue::VirtualClockQueue* clock = nullptr,
                        int wallMilliseconds = 20000, platform::queue::MainQueue::Duration step = 100ms)
    {
        QElapsedTimer wall;
        wall.start();
        while (!done()) {
            if (wall.elapsed() > wallMilliseconds)
                return false;
            if (clock)
                clock->runFor(step);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }

    static QWidget* focus() { return QApplication::focusWidget(); }

    static QString describe(QWidget* widget)
    {
        if (!widget)
            return QStringLiteral("nothing");
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName() +
               (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + QLatin1Char('"'));
    }

    // A key on the widget with the keyboard focus (an open menu has it), as
    // the keyboard sends it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focus();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle(&window());
    }

    // A button with this title, or a row with it as its first label.
    static bool names(QWidget* widget, const QString& text)
    {
        if (!widget || !widget->isVisible())
            return false;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text() == text;
        const auto* label = widget->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        return label && label->text() == text;
    }

    // Tab until the focus is on a button or row with that text: what a user does
    // when the focus ring has to reach a control.
    void tabTo(const QString& text, int limit = 40)
    {
        for (int i = 0; i < limit; ++i) {
            if (names(focus(), text))
                return;
            press(Qt::Key_Tab);
        }
        FAIL() << "Tab never reaches \"" << text.toStdString() << "\"; the focus is on "
               << describe(focus()).toStdString();
    }

    QString frontScreen() const
    {
        platform::ui::ScreenController* front = app_->screens().topScreen();
        return front ? front->identifier() : QString();
    }

    // A visible pop-up label with this text anywhere in the window.
    bool showing(const QString& text)
    {
        for (auto* label : window().findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return true;
        return false;
    }

    QMainWindow& window() { return app_->window(); }

    std::shared_ptr<platform::queue::VirtualClockQueue> queue_ = std::make_shared<platform::queue::VirtualClockQueue>();
    testing::TestContext context_{queue_};
    std::unique_ptr<DesktopApplication> app_;
};

TEST_F(KeyboardWalkTest, FirstLaunchMeasurementLabelsChartsOptionsFaqAndQuitByKeysAlone)
{
    // In the scheme the tests draw in, whatever this machine's desktop says.
    app_ = std::make_unique<DesktopApplication>(context_, context_.colours().scheme());
    ASSERT_TRUE(app_->launch());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    settle(&window());

    // First launch: the introduction, paged with the arrow keys.
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kIntroScreen).toStdString());
    for (int page = 0; page < 3; ++page)
        press(Qt::Key_Right);
    ASSERT_EQ(describe(focus()).toStdString(), "QPushButton getStartedButton \"Get started\"");
    press(Qt::Key_Return);

    // The first-time note, then the health store's question, a dialog of
    // its own: it is answered from inside its event loop.
    ASSERT_TRUE(waitFor([this] { return showing(QString::fromLatin1(IntroScreen::kNoticeTitle)); }));
    bool askedForHealth = false;
    QTimer sheetWatch;
    sheetWatch.setInterval(20);
    QObject::connect(&sheetWatch, &QTimer::timeout, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        if (!sheet || QApplication::activeWindow() != sheet || askedForHealth)
            return;
        askedForHealth = true;
        tabTo(QStringLiteral("Turn On All"));
        press(Qt::Key_Space);
        tabTo(QStringLiteral("Allow"));
        press(Qt::Key_Space);
    });
    sheetWatch.start();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return askedForHealth && !QApplication::activeModalWidget(); }, queue_.get()));
    sheetWatch.stop();
    EXPECT_TRUE(support::FirstTimeNote::wasShown(context_.defaults()));
    ASSERT_TRUE(waitFor([this] { return frontScreen() == QString::fromLatin1(MeasurementScreen::kIdentifier); }));
    settle(&window());

    // The measurement: START has the focus.
    ASSERT_EQ(describe(focus()).toStdString(), "QPushButton beginButton \"START\"")
        << "active window: " << (QApplication::activeWindow() ? describe(QApplication::activeWindow()).toStdString() : "none")
        << ", the window's focus: " << describe(window().focusWidget()).toStdString();
    press(Qt::Key_Space);
    // The countdown pop-up keeps wall-clock time; the recording waits for it.
    ASSERT_TRUE(waitFor([this] { return showing(QStringLiteral("Starting ...")); }, queue_.get(), 5000, 1ms));
    ASSERT_TRUE(waitFor([this] { return !showing(QStringLiteral("Starting ...")); }));
    ASSERT_TRUE(
        waitFor([this] { return context_.defaults().hasValueForKey(history::HistoryKey::kValues); }, queue_.get(), 60000))
        << "no measurement stored; virtual seconds: " << platform::queue::durationToSeconds(queue_->now());
    settle(&window());
    ASSERT_EQ(storedRecords(context_.defaults()).size(), 1u);

    // History: the measurement's detail from the list, its labels by the
    // detail's Labels and the label sheet.
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kResultsScreen).toStdString());
    for (int i = 0; i < 10 && !qobject_cast<QAbstractItemView*>(focus()); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<QAbstractItemView*>(focus())) << describe(focus()).toStdString();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    tabTo(QStringLiteral("Labels"));
    press(Qt::Key_Space);
    ASSERT_TRUE(qobject_cast<TableCell*>(focus())) << "the label sheet does not take the focus: "
                                                   << describe(focus()).toStdString();
    // The third label.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_TRUE(storedRecords(context_.defaults()).at(0).hasLabel(2));
    press(Qt::Key_Escape); // the sheet, back to the detail
    press(Qt::Key_Escape); // the detail, back to the list
    EXPECT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kResultsScreen).toStdString());
    EXPECT_TRUE(qobject_cast<QAbstractItemView*>(focus())) << describe(focus()).toStdString();

    // The charts, for that label.
    tabTo(QStringLiteral("Chart"));
    press(Qt::Key_Space);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kChartScreen).toStdString());
    tabTo(QStringLiteral("Choose Label"));
    press(Qt::Key_Space);
    const QString third = QString::fromLatin1(history::kLabelNames[2].data(),
                                              static_cast<qsizetype>(history::kLabelNames[2].size()));
    tabTo(third);
    press(Qt::Key_Space);
    tabTo(third); // the button names the label chosen
    press(Qt::Key_Escape);
    EXPECT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kResultsScreen).toStdString());
    press(Qt::Key_Escape);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());

    // Options: a page from its list, the diagnostics switch, and back.
    press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kOptionsScreen).toStdString());
    tabTo(QStringLiteral("How it works"));
    press(Qt::Key_Return);
    EXPECT_EQ(frontScreen().toStdString(), InfoScreenNames::kHowItWorks);
    press(Qt::Key_Escape);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kOptionsScreen).toStdString());
    for (int i = 0; i < 40 && !qobject_cast<ToggleSwitch*>(focus()); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<ToggleSwitch*>(focus())) << describe(focus()).toStdString();
    press(Qt::Key_Space);
    EXPECT_TRUE(context_.diagnostics().shown());
    press(Qt::Key_Escape);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());

    // The FAQ, and back.
    press(Qt::Key_F1);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kFaqScreen).toStdString());
    // The answers further down, by the keys that page through a list.
    auto* answers = app_->screens().topScreen()->findChild<QScrollArea*>();
    ASSERT_NE(answers, nullptr);
    press(Qt::Key_PageDown);
    EXPECT_GT(answers->verticalScrollBar()->value(), 0) << "the focus is on " << describe(focus()).toStdString();
    press(Qt::Key_Escape);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());

    // The menus: by their letters with Alt, and the View menu's keys.
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "Alt+V opens no menu";
    press(Qt::Key_H);
    EXPECT_FALSE(QApplication::activePopupWidget());
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kResultsScreen).toStdString());
    press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kChartScreen).toStdString());
    press(Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());
    press(Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "Alt+H opens no menu";
    press(Qt::Key_H);
    EXPECT_EQ(frontScreen().toStdString(), InfoScreenNames::kHowItWorks);
    press(Qt::Key_Escape);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());
    // The File menu opens and Escape closes it again, with nothing done.
    press(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "Alt+F opens no menu";
    press(Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(frontScreen().toStdString(), QString::fromLatin1(MeasurementScreen::kIdentifier).toStdString());

    // Ctrl+Q ends the application's event loop.
    QTimer::singleShot(0, [this] { press(Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q did not quit";
}

} // namespace
} // namespace lumitra::app
