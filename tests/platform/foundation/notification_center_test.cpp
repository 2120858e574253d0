/*
 * Checks that posting a name calls the observers registered for it, in the order they were added,
 * until they are removed by the token that addObserver returned.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::platform::foundation {
namespace {

TEST(NotificationCenterTest, DeliversByNameInOrderUntilRemoved)
{
    NotificationCenter center;
    std::vector<std::string> heard;
    const int first = center.addObserver("didEnterBackground", [&] { heard.push_back("first"); });
    center.addObserver("didEnterBackground", [&] { heard.push_back("second"); });
    center.addObserver("didBecomeActive", [&] { heard.push_back("active"); });

    center.post("didEnterBackground");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    center.removeObserver(first);
    heard.clear();
    center.post("didEnterBackground");
    // Posting a name without observers does nothing.
    center.post("unknown");
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

TEST(NotificationCenterTest, ObserverMayRemoveItselfWhileNotified)
{
    NotificationCenter center;
    int calls = 0;
    // Captured by reference, since the token gets its value after the lambda has been made. The
    // observer then removes itself in the middle of a post, which must not upset the delivery.
    int token = 0;
    token = center.addObserver("didBecomeActive", [&] {
        ++calls;
        center.removeObserver(token);
    });
    center.post("didBecomeActive");
    center.post("didBecomeActive");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace lumitra::platform::foundation
