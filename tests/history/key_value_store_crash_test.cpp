// The store under hard failure: a process killed mid-write, and two
// processes writing at once.
#include "history/HistoryStore.h"
#include "history/LegacyHistoryMigration.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/store/KeyValueStore.h"
#include "platform/foundation/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "testing/HistoryRecords.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumitra::history {
namespace {

using testing::measurementRecord;
using testing::storedRecords;
using testing::TemporaryDataDirectory;

// Runs in a forked child: appends records numbered on from the length of
// the history in `folder`, writing each number to `acknowledgements` once
// its append has returned. Never returns.
[[noreturn]] void appendForever(const std::filesystem::path& folder, int acknowledgements)
{
    const auto defaults = UserDefaults::openIn(folder);
    auto next = static_cast<std::int64_t>(storedRecords(*defaults).size());
    for (;;) {
        HistoryStore(*defaults).append(measurementRecord(static_cast<double>(next), 97.0, platform::foundation::Instant{}));
        if (::write(acknowledgements, &next, sizeof next) != sizeof next)
            ::_exit(3);
        ++next;
    }
}

[[noreturn]] void appendNumbered(const std::filesystem::path& folder, std::int64_t first, int count, int startSignal)
{
    // Both writers open their store, then wait to start together.
    const auto defaults = UserDefaults::openIn(folder);
    storedRecords(*defaults);
    char ignored = 0;
    if (::read(startSignal, &ignored, 1) != 0)
        ::_exit(4);
    for (int i = 0; i < count; ++i) {
        HistoryStore(*defaults).append(measurementRecord(static_cast<double>(first + i), 0.0, platform::foundation::Instant{}));
        // A pause, as between measurements, lets the other writer in.
        if (i % 10 == 9)
            ::usleep(2000);
    }
    ::_exit(0);
}

// Runs in a forked child: until every record numbered from `first` is
// gone, deletes one of them and labels a record of the other writer, each
// as `history delete` and `history label` do it: read, then edit by contents.
[[noreturn]] void deleteAndLabel(const std::filesystem::path& folder, std::int64_t first, int startSignal)
{
    const auto defaults = UserDefaults::openIn(folder);
    storedRecords(*defaults);
    char ignored = 0;
    if (::read(startSignal, &ignored, 1) != 0)
        ::_exit(4);
    std::mt19937 random(7);
    for (int round = 0; round < 10000; ++round) {
        const auto values = storedRecords(*defaults);
        std::vector<const MeasurementRecord*> mine, theirs;
        for (const auto& record : values)
            (record.heartrate >= static_cast<double>(first) ? mine : theirs).push_back(&record);
        if (mine.empty())
            ::_exit(0);
        if (HistoryStore(*defaults).remove({*mine[random() % mine.size()]}) == HistoryEdit::Failed)
            ::_exit(5);
        if (!theirs.empty()) {
            const MeasurementRecord& chosen = *theirs[random() % theirs.size()];
            MeasurementLabels all;
            all.fill(true);
            if (HistoryStore(*defaults).relabel(chosen, all) == HistoryEdit::Failed)
                ::_exit(6);
        }
        ::usleep(1000);
    }
    ::_exit(7);
}

// The heart rates of the stored history, read by a connection of our own.
std::vector<std::int64_t> storedNumbers(const std::filesystem::path& file)
{
    std::vector<std::int64_t> numbers;
    UserDefaults defaults(file);
    std::string problem;
    for (const auto& record : HistoryStore(defaults).records(problem).value_or(std::vector<MeasurementRecord>{}))
        numbers.push_back(static_cast<std::int64_t>(record.heartrate));
    return numbers;
}

// Forks a child per body, each handed the read end of a pipe whose end all
// of them see at once, so they start together; gives their wait statuses.
void runTogether(const std::vector<std::function<void(int start)>>& bodies, std::vector<int>& statuses)
{
    int start[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    std::vector<pid_t> children;
    for (const auto& body : bodies) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            body(start[0]);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        statuses.push_back(status);
    }
}

TEST(KeyValueStoreCrashTest, EveryAcknowledgedAppendSurvivesSigkill)
{
    TemporaryDataDirectory directory;
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    constexpr int kKills = 60;
    std::int64_t acknowledged = -1;

    for (int kill = 0; kill < kKills; ++kill) {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            appendForever(directory.path(), pipe[1]);
        }
        ::close(pipe[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << kill;

        std::int64_t number = 0;
        ssize_t got = 0;
        while ((got = ::read(pipe[0], &number, sizeof number)) == sizeof number)
            acknowledged = number;
        ::close(pipe[0]);

        SCOPED_TRACE("after kill " + std::to_string(kill));
        EXPECT_EQ(platform::store::SqliteDatabase(directory.defaultsFile()).queryText("PRAGMA integrity_check"), "ok");
        const auto numbers = storedNumbers(directory.defaultsFile());
        // Exactly 0, 1, 2, ...: nothing lost, nothing twice; at most the one
        // append in flight at the kill went through unacknowledged.
        ASSERT_GE(static_cast<std::int64_t>(numbers.size()), acknowledged + 1);
        ASSERT_LE(static_cast<std::int64_t>(numbers.size()), acknowledged + 2);
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], static_cast<std::int64_t>(i));
        acknowledged = static_cast<std::int64_t>(numbers.size()) - 1;
    }
    EXPECT_GT(acknowledged, kKills) << "too few appends got through to test anything";
    RecordProperty("appends", static_cast<int>(acknowledged + 1));
}

TEST(KeyValueStoreCrashTest, TwoProcessesAppendingAtOnceLoseNothing)
{
    TemporaryDataDirectory directory;
    constexpr int kEach = 300;
    const std::int64_t firsts[] = {0, 1000000};
    std::vector<std::function<void(int)>> writers;
    for (const auto first : firsts)
        writers.push_back(
            [first, folder = directory.path()](int start) { appendNumbered(folder, first, kEach, start); });
    std::vector<int> statuses;
    ASSERT_NO_FATAL_FAILURE(runTogether(writers, statuses));
    for (const int status : statuses)
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto numbers = storedNumbers(directory.defaultsFile());
    ASSERT_EQ(numbers.size(), 2u * kEach);
    size_t switches = 0;
    for (size_t i = 1; i < numbers.size(); ++i)
        switches += (numbers[i] >= firsts[1]) != (numbers[i - 1] >= firsts[1]) ? 1 : 0;
    RecordProperty("interleavings", static_cast<int>(switches));
    // Each writer's records are all there, in its own order.
    for (const auto first : firsts) {
        std::int64_t expected = first;
        for (const auto number : numbers) {
            if (number >= first && number < first + kEach) {
                EXPECT_EQ(number, expected++);
            }
        }
        EXPECT_EQ(expected, first + kEach);
    }
}

TEST(KeyValueStoreCrashTest, LabelsAndDeletionsDuringAppendsLoseNoOtherRecord)
{
    TemporaryDataDirectory directory;
    constexpr int kAppended = 200;
    constexpr std::int64_t kDoomed = 1000000;
    {
        const auto defaults = UserDefaults::openIn(directory.path());
        for (int i = 0; i < 60; ++i)
            HistoryStore(*defaults).append(measurementRecord(static_cast<double>(kDoomed + i), 0.0, platform::foundation::Instant{}));
    }
    const auto folder = directory.path();
    std::vector<int> statuses;
    ASSERT_NO_FATAL_FAILURE(runTogether({[folder](int start) { appendNumbered(folder, 0, kAppended, start); },
                                         [folder](int start) { deleteAndLabel(folder, kDoomed, start); }},
                                        statuses));
    for (const int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // every appended record is there, in order; every doomed one is gone
    const auto numbers = storedNumbers(directory.defaultsFile());
    std::vector<std::int64_t> expected(kAppended);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(numbers, expected);
}

TEST(KeyValueStoreCrashTest, ProcessesStartingTogetherMigrateTheLegacyHistoryOnce)
{
    TemporaryDataDirectory directory;
    constexpr int kEntries = 50;
    // Entries whose date never parses: each is kept aside, once.
    platform::store::StoreValue::List legacy(kEntries, platform::store::StoreValue(platform::store::StoreValue::List{"not a date", "72 bpm", "97%"}));
    UserDefaults::openIn(directory.path())->setObject(legacy, HistoryKey::kLegacyHistory);
    const auto migrate = [folder = directory.path()](int start) {
        const auto defaults = UserDefaults::openIn(folder);
        storedRecords(*defaults);
        char ignored = 0;
        if (::read(start, &ignored, 1) != 0)
            ::_exit(4);
        migrateLegacyHistory(*defaults, platform::foundation::DeviceLocale::ofThisMachine());
        ::_exit(0);
    };
    std::vector<int> statuses;
    ASSERT_NO_FATAL_FAILURE(runTogether({migrate, migrate, migrate, migrate}, statuses));
    for (const int status : statuses)
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto kept = platform::store::KeyValueStore::open(directory.defaultsFile())->value(HistoryKey::kUnmigratedLegacyHistory);
    ASSERT_TRUE(kept && kept->list());
    EXPECT_EQ(kept->list()->size(), static_cast<size_t>(kEntries));
}

} // namespace
} // namespace lumitra::history
