// The window on a desktop: the panes it shows at each width, what it opens
// at on a small screen or after a run at another scale, and that nothing is
// out of reach when it is as small as it goes; and its pictures for the
// README. Run at twice the scale too.
#include "testing/HistoryRecords.h"
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ResultsTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "app/DesktopApplication.h"
#include "app/DesktopWorkspace.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenPresentation.h"
#include "app/support/FaqScreen.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/store/StoreValue.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "platform/ui/qt/SegmentedControl.h"
#include "support/FirstTimeNote.h"
#include "testing/TestContext.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <optional>

namespace lumitra::app {
namespace {

using testing::settle;
using Arrangement = DesktopWorkspace::Arrangement;

// No remembered size stands for a first run, and an empty available size for a screen that is not
// known. The name becomes the last part of the test's name, so it must be unique and made of
// letters and digits.
struct OpeningCase {
    const char* name;
    std::optional<QSize> remembered;
    QSize available;
    QSize expected;
};

class OpeningSizeTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningSizeTest, NeverLargerThanTheScreen)
{
    const QSize smallest(390, 425);
    // The limits apply in an order: a size below the smallest is raised to it, then the screen
    // cuts it down. So 200x200 opens at 390x425, but on a screen of 360x400 the screen wins and
    // the window opens at 360x400.
    EXPECT_EQ(DesktopApplication::openingSize(GetParam().remembered, GetParam().available, smallest), GetParam().expected);
}

// A first run asks for 1280x800 and gets less where the screen is smaller. Width and height are
// cut separately: 750x1372 on 1920x1050 keeps its width and becomes 750x1050. With an unknown
// screen the remembered 900x700 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Window, OpeningSizeTest,
    ::testing::Values(OpeningCase{"FirstRunOnALargeMonitor", std::nullopt, QSize(1920, 1050), QSize(1280, 800)},
                      OpeningCase{"FirstRunOnASmallLaptop", std::nullopt, QSize(1024, 576), QSize(1024, 576)},
                      // 2x on a 1000-pixel-high screen leaves 500 points.
                      OpeningCase{"FirstRunAtTwiceTheScale", std::nullopt, QSize(800, 480), QSize(800, 480)},
                      OpeningCase{"RememberedAtTwiceTheScale", QSize(750, 1372), QSize(1920, 1050), QSize(750, 1050)},
                      OpeningCase{"RememberedOnALargerMonitor", QSize(2400, 1300), QSize(1280, 770), QSize(1280, 770)},
                      OpeningCase{"RememberedSmallerThanTheSmallest", QSize(200, 200), QSize(1920, 1050), QSize(390, 425)},
                      OpeningCase{"ScreenSmallerThanTheSmallest", QSize(1280, 800), QSize(360, 400), QSize(360, 400)},
                      OpeningCase{"ScreenUnknown", QSize(900, 700), QSize(), QSize(900, 700)}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

// Runs the whole application, with its window, workspace and panes, rather than a single screen.
// launch() is not called by a SetUp, so a test can put settings and records in place first; the
// accessors below it need app_ and work only afterwards.
class DesktopWindowTest : public ::testing::Test {
protected:
    void launch()
    {
        support::FirstTimeNote::setShown(context_.defaults()); // no introduction
        // The health store's question is a dialog of its own: declined.
        QObject::connect(&declineQuestions_, &QTimer::timeout, [] {
            // A dialog run with exec() blocks its caller but keeps an event loop going, so the
            // timer still fires and can reject it from here.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                    dialog->reject();
        });
        // Started before the launch and left repeating, so that a question asked during launch()
        // or later in the test is declined too.
        declineQuestions_.start(20);
        // The scheme in use is passed as the chosen one, so the desktop's own scheme does not
        // change the colours during the test.
        app_ = std::make_unique<DesktopApplication>(context_, context_.colours().scheme());
        ASSERT_TRUE(app_->launch());
        settle(&window());
    }

    void resize(int width, int height)
    {
        // Qt never makes a window smaller than its minimum size, so the minimum is dropped first
        // to get exactly the size asked for. Afterwards window().minimumSize() no longer tells the
        // real minimum.
        window().setMinimumSize(0, 0);
        window().resize(width, height);
        settle(&window());
    }

    QMainWindow& window() { return app_->window(); }
    DesktopWorkspace& workspace() { return app_->workspace(); }
    MeasurementScreen* measurement() { return qobject_cast<MeasurementScreen*>(app_->screens().stack().front()); }
    // Null while the workspace has no history screens. A result does not mean the list can be
    // seen: after narrowing, the screens exist in a hidden pane.
    ResultsScreen* historyList()
    {
        return workspace().historyScreens() ? qobject_cast<ResultsScreen*>(workspace().historyScreens()->stack().front())
                                            : nullptr;
    }

    testing::TestContext context_;
    QTimer declineQuestions_;
    // Declared last and so destroyed first, while the context it was built on still exists.
    std::unique_ptr<DesktopApplication> app_;
};

struct WidthCase {
    const char* name;
    int width;
    Arrangement arrangement;
};

// The window fixture has no parameter of its own; WithParamInterface adds one, so plain tests and
// width tests share launch() and resize().
class DesktopWindowWidthTest : public DesktopWindowTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(DesktopWindowWidthTest, ThePanesFollowTheWidth)
{
    launch();
    resize(GetParam().width, 700);
    ASSERT_EQ(workspace().arrangement(), GetParam().arrangement);
    // The arrangements build on each other: charts stand beside only where the history does too.
    // These two flags decide which panes and buttons are expected below.
    const bool historyBeside = GetParam().arrangement != Arrangement::OnePane;
    const bool chartsBeside = GetParam().arrangement == Arrangement::HistoryAndChartsBeside;

    // The History button only where the history is not beside.
    EXPECT_EQ(measurement()->elements().buttonHistory->isVisible(), !historyBeside);
    // Collected in the order the panes should stand from left to right, which the geometry check
    // at the end relies on.
    std::vector<const platform::ui::ScreenNavigator*> shown{&app_->screens()};
    if (historyBeside) {
        ASSERT_NE(historyList(), nullptr);
        EXPECT_TRUE(historyList()->isVisible());
        EXPECT_FALSE(historyList()->elements().buttonClose->isVisible()) << "nothing to close to";
        // The list offers its chart button only while the charts have no pane of their own.
        EXPECT_EQ(historyList()->elements().buttonChart->isVisible(), !chartsBeside);
        shown.push_back(workspace().historyScreens());
    }
    if (chartsBeside) {
        auto* charts = qobject_cast<ResultsChartScreen*>(workspace().chartScreens()->topScreen());
        ASSERT_NE(charts, nullptr);
        EXPECT_TRUE(charts->isVisible());
        EXPECT_FALSE(charts->elements().buttonBack->isVisible());
        shown.push_back(workspace().chartScreens());
    }
    // Side by side, inside the window, none narrower than its screens.
    int right = 0;
    // Each pane must begin where the one before ended, or further right. QRect::right() is the
    // last column inside, hence the + 1: a pane covering columns 0 to 599 gives 600, and the next
    // may start there without overlapping.
    for (const platform::ui::ScreenNavigator* screens : shown) {
        const QRect pane = workspace().paneOf(screens)->geometry();
        EXPECT_GE(pane.left(), right);
        right = pane.right() + 1;
        EXPECT_GE(screens->width(), DesktopWorkspace::kSmallestScreens.width());
    }
    EXPECT_LE(right, workspace().width());
}

// One case lies a single point under the width at which the history moves beside, so a change of
// the comparison there would be noticed.
INSTANTIATE_TEST_SUITE_P(Window, DesktopWindowWidthTest,
                         ::testing::Values(WidthCase{"Narrow", 600, Arrangement::OnePane},
                                           WidthCase{"JustBelowTheHistory", DesktopWorkspace::kHistoryBesideWidth - 1,
                                                     Arrangement::OnePane},
                                           WidthCase{"SmallLaptop", 1024, Arrangement::HistoryBeside},
                                           WidthCase{"Wide", 1280, Arrangement::HistoryAndChartsBeside},
                                           WidthCase{"LargeMonitor", 1920, Arrangement::HistoryAndChartsBeside}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopWindowTest, WideningTakesTheHistoryOutOfTheMeasurementPaneAndNarrowingBringsTheButtonBack)
{
    launch();
    resize(600, 700);
    // With one pane the history opens on the measurement's own stack, which gives the widening
    // below something to take away.
    measurement()->elements().buttonHistory->click();
    settle(&window());
    ASSERT_EQ(app_->screens().topScreen()->identifier(), QString::fromLatin1(MainLayout::kResultsScreen));

    resize(1024, 700);
    // The pointer is the same one the stack began with, so widening removes the history from above
    // and leaves the measurement screen itself alone.
    EXPECT_EQ(app_->screens().topScreen(), measurement()) << "the history stands beside now";
    EXPECT_EQ(app_->screens().stack().size(), 1u);

    resize(600, 700);
    EXPECT_TRUE(measurement()->elements().buttonHistory->isVisible());
    // Narrowing hides the history's pane but keeps its screens, which is why paneOf() can still be
    // asked for it.
    EXPECT_FALSE(workspace().paneOf(workspace().historyScreens())->isVisible());
    measurement()->elements().buttonHistory->click();
    settle(&window());
    EXPECT_EQ(app_->screens().topScreen()->identifier(), QString::fromLatin1(MainLayout::kResultsScreen));
}

TEST_F(DesktopWindowTest, AStoredMeasurementReachesTheHistoryBesideAndTheLastValues)
{
    launch();
    resize(1280, 800);
    ASSERT_NE(historyList(), nullptr);
    // Starting from an empty list makes the one row below proof that the new record arrived.
    ASSERT_TRUE(historyList()->data().empty());
    const auto date = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // The record goes in through a separate HistoryStore on the same defaults, and no screen is
    // told directly. The list, the charts and the last values have to notice the change in the
    // store for themselves.
    ASSERT_TRUE(history::HistoryStore(context_.defaults()).append(testing::measurementRecord(61, 97, date)));
    settle(&window());
    ASSERT_EQ(historyList()->data().size(), 1u);
    EXPECT_EQ(historyList()->data().front().heartrate, 61);
    EXPECT_EQ(measurement()->elements().labelLastHeartrate->text(), QStringLiteral("61"));
    auto* charts = qobject_cast<ResultsChartScreen*>(workspace().chartScreens()->topScreen());
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->data().size(), 1u);
}

TEST_F(DesktopWindowTest, AScreenPresentedOverTheMeasurementHasTheWholeWindow)
{
    launch();
    resize(1280, 800);
    ASSERT_EQ(workspace().arrangement(), Arrangement::HistoryAndChartsBeside);
    // The width stays at 1280, so it is the presented screen alone that brings the workspace down
    // to one pane.
    ScreenPresentation::presentModally(*measurement(), FaqScreen::kIdentifier);
    settle(&window());
    EXPECT_EQ(workspace().arrangement(), Arrangement::OnePane);
    EXPECT_EQ(app_->screens().topScreen()->width(), workspace().width());
    EXPECT_FALSE(workspace().paneOf(workspace().historyScreens())->isVisible());
    // Dismissing must bring back all the panes without a resize to trigger it.
    app_->screens().dismiss(false);
    settle(&window());
    EXPECT_EQ(workspace().arrangement(), Arrangement::HistoryAndChartsBeside);
    EXPECT_TRUE(historyList()->isVisible());
}

// The window as a user sees it, with a month of measurements: at the sizes
// of a laptop and of a large monitor, at its smallest, and at twice the
// scale on a 1920x1080 screen (960x540 points), for the README.
TEST_F(DesktopWindowTest, ScreenshotsAtTheDesktopsSizes)
{
    // A fixed time and place keeps dates and times in the pictures the same from run to run. It is
    // set before the launch, so the first screens already use it.
    context_.timeAndPlace() = testing::fixedTimeAndPlace(testing::kNow, testing::kUsInBerlin);
    std::vector<history::MeasurementRecord> month;
    const int labelOf[] = {0, 3, 4, 1, 5, 0, 6};
    // Counts down so that the oldest record comes first. Of the 31 days, 3, 10, 17, 24 and 5, 16,
    // 27 are left out, which gives 24 records with gaps between them.
    for (int day = 30; day >= 0; --day) {
        if (day % 7 == 3 || day % 11 == 5)
            continue; // days without a measurement
        // Every fifth day gets a high rate, the others one from 52 to 70, so the charts have
        // peaks. Day 6 gives 148 + 6 = 154, day 2 gives 52 + 14 = 66. Nothing is random, so each
        // run draws the same curve.
        const double rate = day % 5 == 1 ? 148 + day % 9 : 52 + (day * 7) % 19;
        history::MeasurementRecord record = testing::record(rate, 95 + (day * 3) % 5, testing::daysBefore(day + 0.1),
                                                            {labelOf[day % 7]});
        month.push_back(record);
    }
    history::HistoryStore(context_.defaults()).replaceAll(month);
    launch();
    // The scale is fixed when the application starts, so one run takes either the pictures at
    // normal scale or the one at twice the scale, never both.
    const bool twice = window().devicePixelRatio() > 1.5;
    struct Shot {
        QSize size;
        const char* name;
    };
    // The list must be complete before the loop: the smallest size is read from the window here,
    // and the first resize() sets that minimum to zero.
    const std::vector<Shot> shots = twice ? std::vector<Shot>{{QSize(960, 540), "window-960x540-2x"}}
                                          : std::vector<Shot>{{QSize(1280, 800), "window-1280x800"},
                                                              {QSize(1920, 1080), "window-1920x1080"},
                                                              {window().minimumSize(), "window-smallest"}};
    for (const Shot& shot : shots) {
        resize(shot.size.width(), shot.size.height());
        if (auto* charts = workspace().chartScreens() ? qobject_cast<ResultsChartScreen*>(workspace().chartScreens()->topScreen()) : nullptr)
            charts->elements().segmentPeriod->segment(1)->click(); // the month
        // Changing the period alters the charts after resize() has settled the window, so it has
        // to settle again before the picture is taken.
        settle(&window());
        testing::saveScreenshot(&window(), QString::fromLatin1(shot.name));
    }
}

// 2x on a 1000-pixel-high screen leaves 500 points, less a panel.
constexpr int kSmallestScreenHeight = 460;

TEST_F(DesktopWindowTest, AtItsSmallestEveryControlCanBeScrolledTo)
{
    launch();
    EXPECT_LE(window().minimumSize().height(), kSmallestScreenHeight);
    // Resized directly and not through resize(), which would drop the very minimum this test is
    // about.
    window().resize(window().minimumSize());
    settle(&window());
    EXPECT_EQ(workspace().arrangement(), Arrangement::OnePane);
    QScrollArea* pane = workspace().paneOf(&app_->screens());
    // A maximum of 0 means the bar has nowhere to go, so no control is hidden to the side.
    EXPECT_EQ(pane->horizontalScrollBar()->maximum(), 0) << "the screens fit the width";
    QPushButton* start = measurement()->elements().beginButton;
    EXPECT_LE(start->geometry().bottom(), measurement()->height()) << "START lies inside its screen";
    pane->ensureWidgetVisible(start);
    settle(&window());
    // The button's rectangle is moved into the viewport's coordinates, where the visible part is
    // the viewport's rect(). contains() asks for the whole button, so one that is half cut off
    // fails.
    const QRect seen = QRect(start->mapTo(pane->viewport(), QPoint(0, 0)), start->size());
    EXPECT_TRUE(pane->viewport()->rect().contains(seen)) << "START cannot be scrolled into view";
}

TEST_F(DesktopWindowTest, ASizeRememberedAtAnotherScaleOpensInsideTheScreen)
{
    // Stored as width, x and height before the launch, which is when the opening size is chosen.
    // The 1372 points are more than many screens offer.
    context_.defaults().setObject(platform::store::StoreValue(std::string("750x1372")), "windowSize");
    launch();
    const QSize available = window().screen()->availableGeometry().size();
    // The frame counts too: a window whose contents just fit would still have its title bar or
    // border outside the screen.
    EXPECT_LE(window().frameGeometry().width(), available.width());
    EXPECT_LE(window().frameGeometry().height(), available.height())
        << "window minimum " << window().minimumSize().height() << ", workspace " << workspace().minimumSize().height()
        << " (" << workspace().height() << "), menu " << window().menuBar()->height() << ", hint "
        << window().menuBar()->sizeHint().height() << ", layout minimum " << window().minimumSizeHint().height();
}

} // namespace
} // namespace lumitra::app
