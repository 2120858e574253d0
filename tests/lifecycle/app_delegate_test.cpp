/*
 * Calls AppDelegate's lifecycle callbacks by hand and checks what comes out: the notifications
 * posted to a NotificationCenter and, for one full trip, the debug log lines. The fixture's
 * observers append posted names to one list, so both order and repeats show. The rule under test
 * is that an activation is announced only when a stay in the background came before it, although
 * the callback is logged either way. The last test needs no observers and reads the RatingPrompt
 * settings once a delegate exists.
 */
#include "lifecycle/AppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/RatingPrompt.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra {
namespace {

class AppDelegateLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda copies the name pointer, which outlives the loop because string literals last
        // as long as the program.
        for (const char* name : {"didEnterBackground", "didBecomeActive"})
            center_.addObserver(name, [this, name] { posted_.push_back(name); });
    }

    NotificationCenter center_;
    std::vector<std::string> posted_;
    // Declared after center_, since members are initialised in declaration order and the delegate
    // is given the center on construction.
    AppDelegate delegate_{{}, center_};
};

TEST_F(AppDelegateLifecycleTest, TripToTheBackgroundPostsBothNotificationsOnce)
{
    testing::LogCapture log(LogLevel::Debug);
    delegate_.applicationWillResignActive();
    delegate_.applicationDidEnterBackground();
    delegate_.applicationWillEnterForeground();
    delegate_.applicationDidBecomeActive();
    delegate_.applicationDidBecomeActive(); // a second activation, no trip
    EXPECT_EQ(posted_, (std::vector<std::string>{"didEnterBackground", "didBecomeActive"}));
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"AppDelegate willResignActive", "AppDelegate didEnterBackground",
                                                      "AppDelegate willEnterForeground", "AppDelegate didBecomeActive",
                                                      "AppDelegate didBecomeActive"}));
}

TEST_F(AppDelegateLifecycleTest, ActivationWithoutABackgroundTripPostsNothing)
{
    delegate_.applicationWillResignActive();
    delegate_.applicationDidBecomeActive();
    EXPECT_TRUE(posted_.empty());
    // also after an earlier trip has been announced
    delegate_.applicationDidEnterBackground();
    delegate_.applicationWillEnterForeground();
    delegate_.applicationDidBecomeActive();
    posted_.clear();
    delegate_.applicationWillResignActive();
    delegate_.applicationDidBecomeActive();
    EXPECT_TRUE(posted_.empty());
}

TEST(AppDelegateTest, ClassInitialisationConfiguresTheRatingPrompt)
{
    NotificationCenter center;
    AppDelegate delegate({}, center);
    EXPECT_EQ(RatingPrompt::shared().daysUntilPrompt(), 1.0);
    EXPECT_EQ(RatingPrompt::shared().eventsUntilPrompt(), 3);
    EXPECT_EQ(RatingPrompt::shared().usesUntilPrompt(), 3);
}

} // namespace
} // namespace lumitra
