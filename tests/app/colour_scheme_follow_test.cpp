// The desktop turns dark (or light) while the application runs: the
// colours follow, the screens stay where they were, a measurement or a
// pop-up is not cut short, and a scheme chosen for the run wins.
#include "testing/HistoryRecords.h"
#include "testing/qt/QtTestSupport.h"

#include "app/DesktopApplication.h"
#include "lifecycle/AppContext.h"
#include "capture/ChosenCamera.h"
#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/shared/Appearance.h"
#include "app/shared/ColourSchemeFollower.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "history/MeasurementRecord.h"
#include "measurement/MeasurementSession.h"
#include "platform/foundation/Resources.h"
#include "platform/queue/MainQueue.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/ui/qt/AlertPopup.h"
#include "platform/ui/qt/DesktopColourScheme.h"
#include "platform/ui/qt/QtPalette.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/FirstTimeNote.h"
#include "tuning/TuningSettings.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TemporaryDataDirectory.h"
#include "testing/TestContext.h"

#include <QApplication>
#include <QLabel>

namespace lumitra::app {
namespace {

using testing::storedRecords;
using testing::measurementRecord;
using testing::settle;

// The palette change a platform theme makes reaches the application so;
// the application looks at the desktop once the event loop runs on.
void desktopThemeChanges()
{
    // sendEvent runs the handlers before it returns and takes no ownership, so the event can live
    // on the stack. processEvents then runs what those handlers posted; without it the tests would
    // check the colours too early.
    QEvent change(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCoreApplication::processEvents();
}

// Reads the colour the label resolves from its palette, so it can be compared with an entry of the
// light or dark palette.
QColor textColourOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Screens, appearance and follower are put together by hand, and the desktop is only the variable
// desktop_. A test sets desktop_ and calls desktopThemeChanges() to make the follower look at it.
class ColourSchemeFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start is light whatever scheme the test run uses, to agree with the initial value of
        // desktop_. Otherwise the first look at the desktop would already find a difference.
        platform::ui::useColourScheme(context_.colours(), platform::ui::ColourScheme::Light);
        context_.setAlertPresenter(alerts_);
        // This has to come before showInitialScreen(), so that the first-time note, the camera
        // choice and the tuning problem are in place when the first screen is built. Derived
        // fixtures override it to launch under other conditions.
        beforeLaunch();
        screens_.resize(375, 667);
        screens_.showInitialScreen();
        screens_.show();
        settle(&screens_);
    }
    virtual void beforeLaunch()
    {
        support::FirstTimeNote::setShown(context_.defaults()); // no introduction
        context_.setCameraChoice(capture::ChosenCamera::file(platform::foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4"));
    }
    void TearDown() override
    {
        context_.tuning().setProblem("");
        // The scheme also sets the QApplication palette, which outlives the fixture, so the run's
        // own scheme is put back for the tests that follow.
        platform::ui::useColourScheme(context_.colours(), before_);
    }

    // The measurement screen is the bottom of the stack, even while another screen covers it. A
    // rebuild replaces the object, so ask again after a scheme change instead of keeping the
    // pointer.
    MeasurementScreen* mainScreen() const { return qobject_cast<MeasurementScreen*>(screens_.stack().front()); }

    const platform::ui::ColourScheme before_ = testing::runColourScheme();
    std::shared_ptr<platform::queue::VirtualClockQueue> queue_ = std::make_shared<platform::queue::VirtualClockQueue>();
    std::shared_ptr<testing::RecordingAlertPresenter> alerts_ = std::make_shared<testing::RecordingAlertPresenter>();
    // The order of these members matters: the context is given the queue, the screens are made
    // from the context, and the follower takes the screens and the appearance. Destruction runs
    // the other way, so the follower goes first.
    testing::TestContext context_{queue_};
    platform::ui::ScreenNavigator screens_{MainLayout::layout(), applicationScreens().factoryFor(context_)};
    platform::ui::ColourScheme desktop_ = platform::ui::ColourScheme::Light;
    Appearance appearance_{context_.colours()};
    // The lambda reads desktop_ each time it is called. Assigning desktop_ alone changes no
    // colours; the palette event has to follow.
    ColourSchemeFollower follower_{screens_, appearance_, context_.colours(), [this] { return desktop_; }};
};

TEST_F(ColourSchemeFollowTest, TheScreensTakeTheDesktopsNewSchemeWhereTheyWere)
{
    mainScreen()->swipeLeft(); // Options, over the measurement screen
    settle(&screens_);
    ASSERT_EQ(screens_.topScreen()->identifier(), QString::fromLatin1(MainLayout::kOptionsScreen));
    const QLabel* grey = mainScreen()->elements().labelGrey;
    EXPECT_EQ(textColourOf(grey), platform::ui::qColour(platform::ui::Palette::light().textSecondary));

    desktopThemeChanges(); // nothing changed yet
    EXPECT_EQ(context_.colours().scheme(), platform::ui::ColourScheme::Light);
    // The same label object means the screens were not rebuilt, since a rebuild makes new labels.
    // After the loop below has rebuilt them, grey must not be used any more.
    EXPECT_EQ(mainScreen()->elements().labelGrey, grey);

    // Dark comes first because the fixture starts light, so both rounds are real changes: light to
    // dark, then dark to light.
    for (const platform::ui::ColourScheme scheme : {platform::ui::ColourScheme::Dark, platform::ui::ColourScheme::Light}) {
        desktop_ = scheme;
        desktopThemeChanges();
        settle(&screens_);
        const platform::ui::Palette& now = scheme == platform::ui::ColourScheme::Dark ? platform::ui::Palette::dark() : platform::ui::Palette::light();
        EXPECT_EQ(context_.colours().scheme(), scheme);
        // Widgets outside the screens take their colours from the application palette, so it has
        // to follow as well.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), platform::ui::qColour(now.background));
        // Options must still lie over the measurement screen: a rebuild that went back to the
        // start would leave one screen, and one that pushed the screens again would leave more
        // than two.
        ASSERT_EQ(screens_.stack().size(), 2u);
        EXPECT_EQ(screens_.topScreen()->identifier(), QString::fromLatin1(MainLayout::kOptionsScreen));
        EXPECT_TRUE(screens_.topScreen()->isVisible());
        // The covered screen is rebuilt too, but must not come into view from under Options.
        EXPECT_FALSE(mainScreen()->isVisible());
        EXPECT_EQ(textColourOf(mainScreen()->elements().labelGrey), platform::ui::qColour(now.textSecondary));
    }
}

// Three things hold a change back in turn: a measurement, an undo offer and a pop-up. The scheme
// goes light, dark, light, dark, so each part starts from the scheme the one before ended with. No
// second palette event is sent after a hold ends; the follower has to remember the change itself.
TEST_F(ColourSchemeFollowTest, AMeasurementAnUndoOrAPopUpInProgressIsNotCutShort)
{
    mainScreen()->beginButtonPush();
    // A tenth of a second on the virtual clock gets the measurement under way without real
    // waiting.
    queue_->runFor(std::chrono::milliseconds(100));
    ASSERT_FALSE(mainScreen()->session()->isDone());
    MeasurementScreen* measuring = mainScreen();

    desktop_ = platform::ui::ColourScheme::Dark;
    desktopThemeChanges();
    settle(&screens_);
    EXPECT_EQ(context_.colours().scheme(), platform::ui::ColourScheme::Light);
    // The same pointer shows that the screen with the running session was not replaced.
    EXPECT_EQ(mainScreen(), measuring);

    // Once it is over, the change follows.
    mainScreen()->stopButtonPush();
    // The session ends on the virtual clock, but the follower's change is awaited in real time:
    // qWaitFor keeps the event loop running and gives up after five seconds.
    queue_->runFor(std::chrono::seconds(1));
    ASSERT_TRUE(mainScreen()->session()->isDone());
    EXPECT_TRUE(QTest::qWaitFor([this] { return context_.colours().scheme() == platform::ui::ColourScheme::Dark; }, 5000));
    // The old screen may be gone by now, so its pointer is only compared, never followed.
    EXPECT_NE(mainScreen(), measuring);
    EXPECT_EQ(textColourOf(mainScreen()->elements().labelGrey), platform::ui::qColour(platform::ui::Palette::dark().textSecondary));

    // Nor the moment to undo a deletion on the history.
    history::HistoryStore(context_.defaults())
        .replaceAll({measurementRecord(
            72, 97, std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()))});
    // The record is stored before the history opens, so that the list has a row 0 to delete.
    mainScreen()->swipeRight();
    settle(&screens_);
    auto* history = qobject_cast<ResultsScreen*>(screens_.topScreen());
    ASSERT_NE(history, nullptr);
    history->deleteFromSwipe(0);
    ASSERT_TRUE(history->isUndoOffered());
    desktop_ = platform::ui::ColourScheme::Light;
    desktopThemeChanges();
    EXPECT_EQ(context_.colours().scheme(), platform::ui::ColourScheme::Dark);
    // Undoing ends the offer, which releases the change that was held back. The one stored record
    // checked below shows that the deletion was really taken back and that the rebuild did not
    // lose it.
    history->undoDeletion();
    EXPECT_TRUE(QTest::qWaitFor([this] { return context_.colours().scheme() == platform::ui::ColourScheme::Light; }, 5000));
    EXPECT_EQ(storedRecords(context_.defaults()).size(), 1u);

    // A pop-up's answer would go to a screen that a rebuild takes away.
    platform::ui::PopupRequest question;
    question.title = "A question";
    question.closeButtonTitle = "Done";
    // The pop-up is closed through this pointer further down, and closing it is what lets the dark
    // scheme through.
    platform::ui::AlertPopup* popup = platform::ui::AlertPopup::present(std::move(question), context_.palette(), &screens_);
    settle(&screens_);
    desktop_ = platform::ui::ColourScheme::Dark;
    desktopThemeChanges();
    EXPECT_EQ(context_.colours().scheme(), platform::ui::ColourScheme::Light);
    popup->dismiss();
    EXPECT_TRUE(QTest::qWaitFor([this] { return context_.colours().scheme() == platform::ui::ColourScheme::Dark; }, 5000));
}

// A missing recording and unusable settings, warned of at launch.
class ColourSchemeFollowWarningsTest : public ColourSchemeFollowTest {
protected:
    // What was said stays said for the whole process: each case names its own problems.
    void beforeLaunch() override
    {
        // On a first launch the note stays unset, so the introduction opens over the measurement
        // screen.
        if (!firstLaunch_)
            support::FirstTimeNote::setShown(context_.defaults());
        // The test's name goes into both the path and the problem text. Two cases therefore never
        // share a warning, and one cannot silence the other by having said it first.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        context_.setCameraChoice(capture::ChosenCamera::file("/nonexistent/" + name + ".mp4"));
        context_.tuning().setProblem(name + "/HeartrateSettings.json: line 3, column 7: syntax error");
    }
    std::vector<std::string> titlesSaid() const
    {
        // Titles are kept in the order the pop-ups were presented, and none are removed, so the
        // list covers the whole test and a repeated warning would show up as a third entry.
        std::vector<std::string> titles;
        for (const platform::ui::PopupRequest& popup : alerts_->popups)
            titles.push_back(popup.title);
        return titles;
    }
    void desktopTurns(platform::ui::ColourScheme scheme)
    {
        // The change has to arrive at once here, without waiting, because nothing is in progress
        // that would hold it back.
        desktop_ = scheme;
        desktopThemeChanges();
        settle(&screens_);
        ASSERT_EQ(context_.colours().scheme(), scheme);
    }

    bool firstLaunch_ = false;
    // Compared as a whole vector, so the order counts as well: the recording's warning comes
    // before the one about the settings.
    const std::vector<std::string> bothWarnings_{"Recording not used", "Measurements cannot start"};
};

TEST_F(ColourSchemeFollowWarningsTest, AWarningSeenIsNotSaidAgainByARebuiltScreen)
{
    ASSERT_EQ(titlesSaid(), bothWarnings_);
    MeasurementScreen* first = mainScreen();
    desktopTurns(platform::ui::ColourScheme::Dark);
    ASSERT_NE(mainScreen(), first); // rebuilt
    // Turning back rebuilds the screens a second time; the list must still hold just the two
    // titles from the launch.
    desktopTurns(platform::ui::ColourScheme::Light);
    EXPECT_EQ(titlesSaid(), bothWarnings_);
}

class ColourSchemeFollowFirstLaunchTest : public ColourSchemeFollowWarningsTest {
protected:
    void beforeLaunch() override
    {
        // The flag has to be set before the base version runs, because that is where it is read.
        firstLaunch_ = true;
        ColourSchemeFollowWarningsTest::beforeLaunch();
    }
};

TEST_F(ColourSchemeFollowFirstLaunchTest, AWarningNotYetSeenIsSaidOnceAfterARebuild)
{
    // Under the introduction the warnings wait; the scheme changes meanwhile.
    ASSERT_EQ(screens_.topScreen()->identifier(), QString::fromLatin1(MainLayout::kIntroScreen));
    // The warnings belong to the measurement screen, which the introduction still covers.
    EXPECT_TRUE(alerts_->popups.empty());
    desktopTurns(platform::ui::ColourScheme::Dark);
    ASSERT_EQ(screens_.topScreen()->identifier(), QString::fromLatin1(MainLayout::kIntroScreen));
    EXPECT_TRUE(alerts_->popups.empty());

    // With the introduction gone the rebuilt measurement screen speaks for the first time. The
    // exact list shows that the screen it replaced neither used up the warnings nor said them as
    // well.
    screens_.dismiss(false);
    settle(&screens_);
    EXPECT_EQ(titlesSaid(), bothWarnings_);
    desktopTurns(platform::ui::ColourScheme::Light);
    EXPECT_EQ(titlesSaid(), bothWarnings_);
}

// GTK_THEME is the first thing the desktop's scheme is read from.
TEST(ColourSchemeChoiceTest, ASchemeChosenForTheRunWinsOverTheDesktop)
{
    testing::TemporaryDataDirectory data;
    // Set before either application is made, so both rounds meet the same dark desktop. With light
    // chosen the result stays light; with nothing chosen it turns dark.
    qputenv("GTK_THEME", "Adwaita:dark");
    for (const std::optional<platform::ui::ColourScheme> chosen : {std::optional<platform::ui::ColourScheme>(platform::ui::ColourScheme::Light),
                                                     std::optional<platform::ui::ColourScheme>()}) {
        lifecycle::AppContext context;
        // Each round starts light, so the dark result of the second can only come from the desktop
        // and not from what an earlier test left behind.
        platform::ui::useColourScheme(context.colours(), platform::ui::ColourScheme::Light);
        context.setDataDirectory(data.path());
        DesktopApplication lumitra(context, chosen);
        desktopThemeChanges();
        EXPECT_EQ(context.colours().scheme(), chosen ? platform::ui::ColourScheme::Light : platform::ui::ColourScheme::Dark);
    }
    qunsetenv("GTK_THEME");
    // The contexts of the loop are gone, so a fresh object carries the run's scheme back to the
    // application's widgets.
    platform::ui::ColourSchemeInUse widgets;
    platform::ui::useColourScheme(widgets, testing::runColourScheme());
}

} // namespace
} // namespace lumitra::app
