/*
 * Calls the AppDelegate's lifecycle callbacks by hand and checks what it posts, logs and sets in
 * its context. The fixture's observers append the posted names to posted_ in order, so a test
 * compares a whole sequence rather than a count. The rule behind the fixture's tests is that
 * didBecomeActive is posted for an activation that ends a background trip, and not for other
 * activations. The remaining tests build a context of their own, because they look at its state
 * before the delegate exists.
 */
#include "lifecycle/AppDelegate.h"
#include "support/FaqList.h"
#include "support/RatingPrompt.h"
#include "testing/LogCapture.h"
#include "testing/TestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::lifecycle {
namespace {

class AppDelegateLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"didEnterBackground", "didBecomeActive"})
            context_.notifications().addObserver(name, [this, name] { posted_.push_back(name); });
    }

    // Declared before delegate_, which is constructed from it and so must also be destroyed first.
    testing::TestContext context_;
    std::vector<std::string> posted_;
    AppDelegate delegate_{context_};
};

TEST_F(AppDelegateLifecycleTest, TripToTheBackgroundPostsBothNotificationsOnce)
{
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    delegate_.applicationWillResignActive();
    delegate_.applicationDidEnterBackground();
    delegate_.applicationWillEnterForeground();
    delegate_.applicationDidBecomeActive();
    delegate_.applicationDidBecomeActive(); // a second activation, no trip
    EXPECT_EQ(posted_, (std::vector<std::string>{"didEnterBackground", "didBecomeActive"}));
    // Five callbacks give five log lines but two notifications: the second activation is still
    // logged, yet posts nothing.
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
    // Drops the two names the finished trip posted, so the last check sees just what the second
    // resign and activation add.
    posted_.clear();
    delegate_.applicationWillResignActive();
    delegate_.applicationDidBecomeActive();
    EXPECT_TRUE(posted_.empty());
}

TEST(AppDelegateTest, TheDelegateConfiguresTheContextsRatingPrompt)
{
    testing::TestContext context;
    support::RatingPrompt& prompt = context.ratingPrompt();
    // Starting values that differ from the expected 1, 3 and 3, so the checks pass only if
    // constructing the delegate overwrote them.
    prompt.setDaysUntilPrompt(10.0);
    prompt.setEventsUntilPrompt(10);
    prompt.setUsesUntilPrompt(10);
    AppDelegate delegate(context);
    EXPECT_EQ(prompt.daysUntilPrompt(), 1.0);
    EXPECT_EQ(prompt.eventsUntilPrompt(), 3);
    EXPECT_EQ(prompt.usesUntilPrompt(), 3);
}

TEST(AppDelegateTest, LaunchKeepsTheFaqInTheContext)
{
    testing::TestContext context;
    // Read before the delegate exists, so the entries found at the end must come from its
    // construction or launch.
    EXPECT_FALSE(context.faqList());
    AppDelegate delegate(context);
    ASSERT_TRUE(delegate.didFinishLaunchingWithOptions());
    EXPECT_FALSE(support::faqEntriesOf(context.faqList()).empty());
}

} // namespace
} // namespace lumitra::lifecycle
