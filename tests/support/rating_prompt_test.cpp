#include "support/RatingPrompt.h"

#include "history/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/store/SqliteStoreFile.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumitra::support {
namespace {

using testing::TemporaryDataDirectory;

TEST(RatingPromptTest, LaunchesKeepTheFirstUseAndLaterStartsTheCountsAgain)
{
    TemporaryDataDirectory directory;
    history::UserDefaults store(directory.defaultsFile());
    const platform::foundation::Clock clock;
    RatingPrompt prompt(store, clock);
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

// What one counting process was told: the counts kept, and the counts
// refused before the store had waited its busy timeout.
struct ChildCounts {
    int uses = 0;
    int events = 0;
    int refusedEarly = 0;
};

// Runs in a forked child: opens its own store on the shared file, waits for
// the start, counts launches and events, then sends its counts to `results`
// (one write under PIPE_BUF, so the records do not mix). Never returns.
[[noreturn]] void countInChild(const std::filesystem::path& file, int count, int startSignal, int results)
{
    history::UserDefaults store(file);
    const platform::foundation::Clock clock;
    RatingPrompt prompt(store, clock);
    char ignored = 0;
    if (::read(startSignal, &ignored, 1) != 0)
        ::_exit(4);
    ChildCounts counts;
    const auto tally = [&](const std::function<bool()>& countOne, int& kept) {
        const auto started = std::chrono::steady_clock::now();
        if (countOne())
            ++kept;
        else if (std::chrono::steady_clock::now() - started < platform::store::kSqliteStoreBusyTimeout)
            ++counts.refusedEarly;
    };
    for (int i = 0; i < count; ++i) {
        tally([&] { return prompt.appLaunched(false); }, counts.uses);
        tally([&] { return prompt.userDidSignificantEvent(false); }, counts.events);
    }
    if (::write(results, &counts, sizeof counts) != static_cast<ssize_t>(sizeof counts))
        ::_exit(5);
    ::_exit(0);
}

// On a loaded machine a write may wait out the busy timeout and report that
// it kept nothing. Every count reported kept must be stored, no more, and no
// write may give up without waiting.
TEST(RatingPromptTest, ProcessesCountingAtOnceLoseNoCount)
{
    TemporaryDataDirectory directory;
    constexpr int kProcesses = 8;
    constexpr int kEach = 200;
    int start[2];
    int results[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(results, O_CLOEXEC), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            ::close(results[0]);
            countInChild(directory.defaultsFile(), kEach, start[0], results[1]);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(results[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(start[1]); // every child sees the end at once
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ChildCounts total;
    for (int i = 0; i < kProcesses; ++i) {
        ChildCounts child;
        ASSERT_EQ(::read(results[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
        total.uses += child.uses;
        total.events += child.events;
        total.refusedEarly += child.refusedEarly;
    }
    ::close(results[0]);

    history::UserDefaults store(directory.defaultsFile());
    const platform::foundation::Clock clock;
    RatingPrompt prompt(store, clock);
    SCOPED_TRACE(::testing::Message() << "the store refused " << kProcesses * kEach - total.uses << " uses and "
                                      << kProcesses * kEach - total.events << " events");
    EXPECT_EQ(total.refusedEarly, 0);
    EXPECT_EQ(prompt.uses(), total.uses);
    EXPECT_EQ(prompt.significantEvents(), total.events);
}

} // namespace
} // namespace lumitra::support
