/*
 * Feeds the LifecycleSequencer the focus, visibility and quit reports of a desktop window and
 * checks the callbacks it makes on a real AppDelegate. Desktops send these reports in different
 * orders, sometimes twice, while the delegate must see one fixed order. Each case is checked from
 * three sides: the delegate's log lines give the callbacks, observers on the context give the
 * notifications, and a handler on the sequencer counts the returns to the foreground.
 */
#include "lifecycle/AppDelegate.h"
#include "lifecycle/LifecycleSequencer.h"
#include "testing/LogCapture.h"
#include "testing/TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumitra::lifecycle {
namespace {

enum class Report { Focus, Blur, Minimise, Restore, Quit };

// One row of the table. The callbacks and the notifications are listed apart because they differ:
// a launch calls didBecomeActive but posts nothing.
struct SequenceCase {
    const char* name;
    std::vector<Report> reports;
    // The delegate's callbacks, by their log lines without "AppDelegate ".
    std::vector<std::string> callbacks;
    std::vector<std::string> notifications;
};

class LifecycleSequencerTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(LifecycleSequencerTest, CallsTheDelegateInThePhonesOrder)
{
    testing::TestContext context;
    std::vector<std::string> posted;
    for (const char* name : {"didEnterBackground", "didBecomeActive"})
        context.notifications().addObserver(name, [&posted, name] { posted.push_back(name); });
    AppDelegate delegate(context);
    LifecycleSequencer sequencer(delegate);
    int foregroundUses = 0;
    sequencer.setEnteredForegroundHandler([&] { ++foregroundUses; });

    // Starts after the delegate and the sequencer are built, so lines logged during their
    // construction are not compared.
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    for (const Report report : GetParam().reports) {
        switch (report) {
        case Report::Focus: sequencer.setFocused(true); break;
        case Report::Blur: sequencer.setFocused(false); break;
        case Report::Minimise: sequencer.setHidden(true); break;
        case Report::Restore: sequencer.setHidden(false); break;
        case Report::Quit: sequencer.terminate(); break;
        }
    }
    std::vector<std::string> callbacks;
    // Other parts may log at Debug level too, so lines without the prefix are skipped. The prefix
    // "AppDelegate " is 12 characters long, which is where substr starts: "AppDelegate
    // willTerminate" becomes "willTerminate".
    for (const auto& line : log->lines())
        if (line.starts_with("AppDelegate "))
            callbacks.push_back(line.substr(12));
    EXPECT_EQ(callbacks, GetParam().callbacks);
    EXPECT_EQ(posted, GetParam().notifications);
    // The handler must run once for each expected willEnterForeground: once in
    // "FocusLostThenMinimised", not at all in "QuitWhileMinimised", where the window never comes
    // back.
    const auto entries = std::count(GetParam().callbacks.begin(), GetParam().callbacks.end(), "willEnterForeground");
    EXPECT_EQ(foregroundUses, entries);
}

// The window counts as active while it is both shown and focused. In "MinimisedWithTheFocus" the
// single Minimise therefore gives willResignActive and didEnterBackground, and the single Restore
// gives willEnterForeground and didBecomeActive. In "FocusReturnsBeforeTheWindow" the focus report
// changes nothing until Restore arrives. Quitting from the front goes through the background
// before willTerminate, and the second Quit and the Restore after it add nothing. The last
// argument turns the case names into test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktops, LifecycleSequencerTest,
    ::testing::Values(
        SequenceCase{"LaunchActivatesWithoutNotification", {Report::Focus}, {"didBecomeActive"}, {}},
        // X11: the focus goes first, then the window is minimised; on the way
        // back the window is shown before it gets the focus.
        SequenceCase{"FocusLostThenMinimised",
                     {Report::Focus, Report::Blur, Report::Minimise, Report::Restore, Report::Focus},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground",
                      "didBecomeActive"},
                     {"didEnterBackground", "didBecomeActive"}},
        // Desktops that keep the focus on a minimised window.
        SequenceCase{"MinimisedWithTheFocus",
                     {Report::Focus, Report::Minimise, Report::Restore},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground",
                      "didBecomeActive"},
                     {"didEnterBackground", "didBecomeActive"}},
        SequenceCase{"FocusReturnsBeforeTheWindow",
                     {Report::Focus, Report::Blur, Report::Minimise, Report::Focus, Report::Restore},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground",
                      "didBecomeActive"},
                     {"didEnterBackground", "didBecomeActive"}},
        SequenceCase{"RestoredWithoutFocusWaitsForIt",
                     {Report::Focus, Report::Blur, Report::Minimise, Report::Restore},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground"},
                     {"didEnterBackground"}},
        SequenceCase{"FocusChangesWithoutATripPostNothing",
                     {Report::Focus, Report::Blur, Report::Focus, Report::Blur, Report::Focus},
                     {"didBecomeActive", "willResignActive", "didBecomeActive", "willResignActive",
                      "didBecomeActive"},
                     {}},
        SequenceCase{"RepeatedReportsCountOnce",
                     {Report::Focus, Report::Focus, Report::Minimise, Report::Minimise, Report::Restore,
                      Report::Restore, Report::Focus},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground",
                      "didBecomeActive"},
                     {"didEnterBackground", "didBecomeActive"}},
        SequenceCase{"QuitFromTheFront",
                     {Report::Focus, Report::Quit, Report::Quit, Report::Restore},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willTerminate"},
                     {"didEnterBackground"}},
        SequenceCase{"QuitWhileMinimised",
                     {Report::Focus, Report::Minimise, Report::Quit},
                     {"didBecomeActive", "willResignActive", "didEnterBackground", "willTerminate"},
                     {"didEnterBackground"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumitra::lifecycle
