// The desktop's window and application state reach the delegate's
// lifecycle callbacks, and through its notifications the measurement screen.
#include "testing/qt/QtTestSupport.h"

#include "app/shared/DesktopLifecycle.h"
#include "lifecycle/AppDelegate.h"
#include "lifecycle/LifecycleSequencer.h"
#include "platform/foundation/NotificationCenter.h"
#include "testing/LogCapture.h"
#include "testing/TestContext.h"

#include <string>
#include <vector>

namespace lumitra::app {
namespace {

using testing::alphaOf;
using testing::LogCapture;
using testing::ScreenFixture;
using testing::settle;

// Collects the background and active notifications in the order they are posted, so a test can
// compare the whole sequence and would notice a missing, doubled or swapped one.
class DesktopLifecycleTest : public ::testing::Test {
protected:
    DesktopLifecycleTest()
    {
        // The lambda keeps only the pointer to the name, which stays valid because it points to a
        // string literal.
        for (const char* name : {"didEnterBackground", "didBecomeActive"})
            tokens_.push_back(
                context_.notifications().addObserver(name, [this, name] { posted_.push_back(name); }));
    }
    ~DesktopLifecycleTest() override
    {
        // The observers write into posted_, so they are removed while it still exists; the members
        // are destroyed only after this body.
        for (int token : tokens_)
            context_.notifications().removeObserver(token);
    }

    // The window system changes the state in its own time, hence up to two seconds of waiting. The
    // extra round of events delivers what the change has queued. A failed assertion here leaves
    // only this helper, not the test that called it.
    void waitForWindowState(QWidget* window, bool minimised)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized() == minimised; }, 2000));
        QCoreApplication::processEvents();
    }

    testing::TestContext context_;
    std::vector<std::string> posted_;
    std::vector<int> tokens_;
};

TEST_F(DesktopLifecycleTest, MinimiseAndRestoreEndTheMeasurementAndShowTheInitialState)
{
    // The screen listens on the same notification centre the delegate is given through the
    // context, which is how a minimised window reaches the measurement. The 98 shows up again in
    // the last oxygen label at the end.
    ScreenFixture f(70.0f, 98.0f, &context_.notifications());
    lifecycle::AppDelegate delegate(context_);
    // Each of these three is built on the one before it, so they have to be declared in this order
    // and are destroyed in the reverse one.
    lifecycle::LifecycleSequencer sequencer(delegate);
    DesktopLifecycle lifecycle(sequencer, f.screen.get());
    f.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.screen.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(sequencer.phase(), lifecycle::LifecycleSequencer::Phase::Active);
    f.startMeasuring();
    ASSERT_FALSE(f.session().isDone());
    // Starting up may have posted notifications already; from here on the list holds just one
    // round of minimising and restoring.
    posted_.clear();
    LogCapture log(platform::foundation::LogLevel::Debug);

    f.screen->showMinimized();
    waitForWindowState(f.screen.get(), true);
    EXPECT_EQ(posted_, (std::vector<std::string>{"didEnterBackground"}));
    EXPECT_TRUE(f.session().isDone());
    EXPECT_FALSE(f.camera->recording);

    f.screen->showNormal();
    waitForWindowState(f.screen.get(), false);
    // A restored window need not get the focus by itself, so it is asked for.
    f.screen->activateWindow();
    QTest::qWait(50);
    settle(f.screen.get());
    EXPECT_EQ(posted_, (std::vector<std::string>{"didEnterBackground", "didBecomeActive"}));

    std::vector<std::string> callbacks;
    // Only the lines of the delegate and the measurement screen are compared; other debug output
    // may change without breaking the test.
    for (const auto& line : log->lines())
        if (line.starts_with("AppDelegate ") || line.starts_with("Main ("))
            callbacks.push_back(line);
    // The order matters as much as the lines: the delegate gives up being active before it enters
    // the background, comes to the foreground before it is active again, and logs each step ahead
    // of the screen's own reaction.
    EXPECT_EQ(callbacks, (std::vector<std::string>{"AppDelegate willResignActive", "AppDelegate didEnterBackground",
                                                   "Main (didEnterBackground): entering background",
                                                   "AppDelegate willEnterForeground", "AppDelegate didBecomeActive",
                                                   "Main (didBecomeActive): back from background"}));
    // The initial state, with the stored values.
    const auto& e = f.e();
    EXPECT_EQ(alphaOf(e.beginButton), 1.0);
    EXPECT_EQ(alphaOf(e.stopButton), 0.0);
    EXPECT_TRUE(e.buttonCheckboxHeartrate->isVisible());
    EXPECT_EQ(e.labelGrey->text(), QStringLiteral("Press START, then cover the camera"));
    EXPECT_EQ(e.labelHeartrate->text(), QStringLiteral("--"));
    EXPECT_EQ(e.labelLastSpo2->text(), QStringLiteral("98"));
    // The measurement that was cut short has not been stored as a result.
    EXPECT_TRUE(f.recorder->records.empty());
}

TEST_F(DesktopLifecycleTest, ApplicationStateFollowsTheFocusAndHiddenStates)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    lifecycle::AppDelegate delegate(context_);
    lifecycle::LifecycleSequencer sequencer(delegate);
    DesktopLifecycle lifecycle(sequencer, &window);
    posted_.clear();

    // What platforms with their own application states report.
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    // Losing and regaining the focus posts neither notification, so a measurement is not ended by
    // it.
    lifecycle.applicationStateChanged(Qt::ApplicationInactive); // a dialog of another application
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(posted_.empty());
    lifecycle.applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(sequencer.phase(), lifecycle::LifecycleSequencer::Phase::Background);
    // Suspended already counted as background, so Hidden must not post a second
    // didEnterBackground; the comparison at the end would show it.
    lifecycle.applicationStateChanged(Qt::ApplicationHidden);
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(sequencer.phase(), lifecycle::LifecycleSequencer::Phase::Inactive);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(posted_, (std::vector<std::string>{"didEnterBackground", "didBecomeActive"}));
}

} // namespace
} // namespace lumitra::app
