#include "support/RatingPrompt.h"

#include "history/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumitra {
namespace {

using testing::TemporaryDataDirectory;

TEST(RatingPromptTest, LaunchesKeepTheFirstUseAndLaterStartsTheCountsAgain)
{
    TemporaryDataDirectory directory;
    UserDefaults store(directory.defaultsFile());
    RatingPrompt prompt(store);
    prompt.appLaunched(false);
    const auto firstUse = store.valueForKey("ratingPromptFirstUseDate");
    ASSERT_TRUE(firstUse && firstUse->date());
    prompt.appLaunched(false);
    prompt.userDidSignificantEvent(false);
    EXPECT_EQ(prompt.uses(), 2);
    EXPECT_EQ(prompt.significantEvents(), 1);
    EXPECT_EQ(*store.valueForKey("ratingPromptFirstUseDate")->date(), *firstUse->date());

    prompt.answer(RatingPrompt::Answer::Later);
    EXPECT_EQ(prompt.uses(), 0);
    EXPECT_EQ(prompt.significantEvents(), 0);
    prompt.userDidSignificantEvent(false);
    EXPECT_EQ(prompt.significantEvents(), 1);
}

// Runs in a forked child: opens its own store on the shared file, waits for
// the start, then counts launches and events. Never returns.
[[noreturn]] void countInChild(const std::filesystem::path& file, int count, int startSignal)
{
    Log::setLevel(LogLevel::Off);
    UserDefaults store(file);
    RatingPrompt prompt(store);
    char ignored = 0;
    if (::read(startSignal, &ignored, 1) != 0)
        ::_exit(4);
    for (int i = 0; i < count; ++i) {
        prompt.appLaunched(false);
        prompt.userDidSignificantEvent(false);
    }
    ::_exit(0);
}

TEST(RatingPromptTest, ProcessesCountingAtOnceLoseNoCount)
{
    TemporaryDataDirectory directory;
    constexpr int kProcesses = 8;
    constexpr int kEach = 200;
    int start[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            countInChild(directory.defaultsFile(), kEach, start[0]);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(start[1]); // every child sees the end at once
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    UserDefaults store(directory.defaultsFile());
    RatingPrompt prompt(store);
    EXPECT_EQ(prompt.uses(), kProcesses * kEach);
    EXPECT_EQ(prompt.significantEvents(), kProcesses * kEach);
}

} // namespace
} // namespace lumitra
