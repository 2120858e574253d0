// A first launch from an empty data directory, a measurement of the user's
// own recording, labelling it, the charts, the options, the FAQ, the menus and
// quitting, all by keys on whatever has the keyboard focus, as a user
// without a mouse would; then the introduction left by Skip and Escape, F1
// on every screen, the e-mail field, Tab's order and the list's keyboard
// row, and a note and own labels. The recording plays on a virtual clock.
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
#include "support/UserEmail.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/qt/QtPalette.h"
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
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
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

    // Tab until the focus is on the widget of this name.
    void tabToObject(const QString& name, int limit = 60)
    {
        for (int i = 0; i < limit; ++i) {
            if (focus() && focus()->objectName() == name)
                return;
            press(Qt::Key_Tab);
        }
        FAIL() << "Tab never reaches " << name.toStdString() << "; the focus is on " << describe(focus()).toStdString();
    }

    // The application launched, its window in front.
    void start()
    {
        app_ = std::make_unique<DesktopApplication>(context_, context_.colours().scheme());
        ASSERT_TRUE(app_->launch());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        settle(&window());
    }
    // Launched after a first run: no introduction, and the health store's
    // question, should it come, declined.
    void startPastTheIntroduction()
    {
        support::FirstTimeNote::setShown(context_.defaults());
        QObject::connect(&declineQuestions_, &QTimer::timeout, [] {
            if (QWidget* sheet = QApplication::activeModalWidget())
                if (auto* dialog = qobject_cast<QDialog*>(sheet))
                    dialog->reject();
        });
        declineQuestions_.start(20);
        start();
    }
    QTimer declineQuestions_;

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

    // How many visible labels have this text: pop-ups over pop-ups count each.
    int shownCount(const QString& text)
    {
        const auto labels = window().findChildren<QLabel*>();
        return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                              [&](QLabel* label) { return label->isVisible() && label->text() == text; }));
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


// The introduction's Skip by Return, and Escape on it, still show the
// intended-use notice and ask the health store's question before the
// measurement screen is reached.
class IntroLeftByKeysTest : public KeyboardWalkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntroLeftByKeysTest, StillShowsTheNoticeAndAsksTheHealthQuestion)
{
    start();
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kIntroScreen).toStdString());
    if (std::string(GetParam()) == "Escape") {
        press(Qt::Key_Escape);
    } else {
        tabTo(QStringLiteral("Skip"));
        press(Qt::Key_Return);
    }
    ASSERT_TRUE(waitFor([this] { return showing(QString::fromLatin1(IntroScreen::kNoticeTitle)); }))
        << "the intended-use notice was skipped; in front: " << frontScreen().toStdString();
    bool askedForHealth = false;
    QTimer sheetWatch;
    sheetWatch.setInterval(20);
    QObject::connect(&sheetWatch, &QTimer::timeout, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        if (!sheet || askedForHealth)
            return;
        askedForHealth = true;
        // Declined by the key on the sheet, whichever window the platform made active.
        QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Escape);
    });
    sheetWatch.start();
    press(Qt::Key_Return); // the notice's Done
    ASSERT_TRUE(waitFor([&] { return askedForHealth && !QApplication::activeModalWidget(); }, queue_.get()))
        << "the health question was not asked; in front: " << frontScreen().toStdString() << ", modal: "
        << describe(QApplication::activeModalWidget()).toStdString();
    sheetWatch.stop();
    EXPECT_TRUE(support::FirstTimeNote::wasShown(context_.defaults()));
    ASSERT_TRUE(waitFor([this] { return frontScreen() == QString::fromLatin1(MeasurementScreen::kIdentifier); }));
}

INSTANTIATE_TEST_SUITE_P(Keys, IntroLeftByKeysTest, ::testing::Values("ReturnOnSkip", "Escape"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(KeyboardWalkTest, F1OpensTheFaqFromEveryScreen)
{
    startPastTheIntroduction();
    const struct {
        const char* screen;
        std::function<void()> open;
    } screens[] = {
        {MeasurementScreen::kIdentifier, [] {}},
        {MainLayout::kOptionsScreen, [this] { press(Qt::Key_Comma, Qt::ControlModifier); }},
        {MainLayout::kResultsScreen, [this] { press(Qt::Key_2, Qt::ControlModifier); }},
        {MainLayout::kChartScreen, [this] { press(Qt::Key_3, Qt::ControlModifier); }},
        {InfoScreenNames::kHowItWorks, [this] {
             press(Qt::Key_H, Qt::AltModifier);
             press(Qt::Key_H);
         }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        press(Qt::Key_1, Qt::ControlModifier);
        s.open();
        ASSERT_EQ(frontScreen().toStdString(), std::string(s.screen));
        press(Qt::Key_F1);
        EXPECT_EQ(frontScreen().toStdString(), std::string(MainLayout::kFaqScreen));
        press(Qt::Key_Escape);
        EXPECT_EQ(frontScreen().toStdString(), std::string(s.screen));
    }
}

TEST_F(KeyboardWalkTest, TheEmailFieldHasTheKeysAndReturnAsksOnce)
{
    startPastTheIntroduction();
    press(Qt::Key_Comma, Qt::ControlModifier);
    tabToObject(QStringLiteral("emailEditButton"));
    press(Qt::Key_Space);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(focus())) << "the field has no focus: " << describe(focus()).toStdString();
    QTest::keyClicks(focus(), QStringLiteral("not an address"));
    press(Qt::Key_Return);
    EXPECT_EQ(shownCount(QStringLiteral("Whoops!")), 1);
    press(Qt::Key_Return); // its OK
    EXPECT_EQ(shownCount(QStringLiteral("Whoops!")), 0);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(focus())) << "the keyboard is not back in the field: " << describe(focus()).toStdString();
    press(Qt::Key_Return);
    EXPECT_EQ(shownCount(QStringLiteral("Whoops!")), 1) << "a second pop-up over the first";
    press(Qt::Key_Escape);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(focus())) << describe(focus()).toStdString();
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus(), QStringLiteral("me@example.com"));
    press(Qt::Key_Return);
    EXPECT_EQ(support::UserEmail::get(context_.defaults()), "me@example.com");
    EXPECT_FALSE(qobject_cast<QLineEdit*>(focus())) << "the pop-up stayed open";
}

TEST_F(KeyboardWalkTest, TabGoesAsTheScreenIsReadAndTheListShowsItsKeyboardRow)
{
    history::HistoryStore(context_.defaults()).replaceAll({testing::measurementRecord(61, 97, platform::foundation::instantFromMicroseconds(1710945000000000)),
                                                         testing::measurementRecord(64, 98, platform::foundation::instantFromMicroseconds(1710945000000000))});
    startPastTheIntroduction();
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(frontScreen().toStdString(), QString::fromLatin1(MainLayout::kResultsScreen).toStdString());
    // One round of Tab: the navigation bar's buttons come left to right.
    std::vector<int> barButtonsX;
    QWidget* first = focus();
    QAbstractItemView* list = nullptr;
    for (int i = 0; i < 40; ++i) {
        press(Qt::Key_Tab);
        if (focus() == first)
            break;
        if (auto* view = qobject_cast<QAbstractItemView*>(focus()))
            list = view;
        if (focus() && focus()->parentWidget() && focus()->parentWidget()->objectName() == QStringLiteral("navigationBar"))
            barButtonsX.push_back(focus()->mapTo(&window(), QPoint(0, 0)).x());
    }
    ASSERT_GE(barButtonsX.size(), 2u);
    EXPECT_TRUE(std::is_sorted(barButtonsX.begin(), barButtonsX.end())) << ::testing::PrintToString(barButtonsX);

    // The list's current row is framed in the brand colour while the list has the keyboard.
    ASSERT_NE(list, nullptr) << "Tab never reaches the list";
    const auto frameAtRow = [&] {
        const QRect row = list->visualRect(list->currentIndex());
        const QColor pixel = list->viewport()->grab().toImage().pixelColor(row.left() + 2, row.center().y());
        const QColor brand = platform::ui::qColour(context_.palette().brand);
        return std::abs(pixel.red() - brand.red()) + std::abs(pixel.green() - brand.green()) +
                   std::abs(pixel.blue() - brand.blue()) < 60;
    };
    for (int i = 0; i < 40 && focus() != list; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focus(), list);
    press(Qt::Key_Down);
    EXPECT_TRUE(frameAtRow()) << "the keyboard's row is not seen";
    press(Qt::Key_Tab);
    EXPECT_FALSE(frameAtRow()) << "a frame without the keyboard";
}

TEST_F(KeyboardWalkTest, ANoteAndOwnLabelsAreWrittenWithTheKeys)
{
    history::HistoryStore(context_.defaults()).replaceAll({testing::measurementRecord(61, 97, platform::foundation::instantFromMicroseconds(1710945000000000))});
    startPastTheIntroduction();
    press(Qt::Key_2, Qt::ControlModifier);
    for (int i = 0; i < 10 && !qobject_cast<QAbstractItemView*>(focus()); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<QAbstractItemView*>(focus())) << describe(focus()).toStdString();
    press(Qt::Key_Return);
    tabToObject(QStringLiteral("detailNote"));
    QTest::keyClicks(focus(), QStringLiteral("after tea"));
    press(Qt::Key_Tab); // out of the note, not a tab in it
    ASSERT_EQ(focus() ? focus()->objectName().toStdString() : "", "detailOwnLabels");
    QTest::keyClicks(focus(), QStringLiteral("hike, Resting"));
    press(Qt::Key_Return);
    EXPECT_TRUE(storedRecords(context_.defaults()).at(0).note.empty()) << "stored with a refused label";
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus(), QStringLiteral("hike"));
    press(Qt::Key_Return);
    const auto stored = storedRecords(context_.defaults()).at(0);
    EXPECT_EQ(stored.note, "after tea");
    EXPECT_EQ(stored.customLabels, std::vector<std::string>{"hike"});

    // The Edit menu's Labels… by its letters, for the same record.
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "Alt+E opens no menu";
    press(Qt::Key_L);
    ASSERT_TRUE(qobject_cast<TableCell*>(focus())) << describe(focus()).toStdString();
    press(Qt::Key_Space);
    EXPECT_TRUE(storedRecords(context_.defaults()).at(0).hasLabel(0));
    EXPECT_EQ(storedRecords(context_.defaults()).at(0).note, "after tea") << "a label keeps the note";
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_TRUE(qobject_cast<QAbstractItemView*>(focus())) << describe(focus()).toStdString();
}

} // namespace
} // namespace lumitra::app
