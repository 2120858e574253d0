// A restore killed at any moment leaves both stores as they were or, once
// the data folder is next opened, both as in the backup: never the history
// of one and the health data of the other, nor a copy kept aside that holds
// less than the store it is named for.
#include "platform/health/LocalHealthStore.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lumitra::cli {
namespace {

testing::ProcessResult lumitra(std::vector<std::string> arguments, const std::filesystem::path& data)
{
    arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
    arguments.insert(arguments.end(), {"--data-dir", data.string()});
    return testing::runProcess(arguments);
}

std::int64_t countIn(const std::filesystem::path& store, const char* sql)
{
    sqlite3* handle = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(store.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return count;
}

// A data folder with `records` measurements in the history and `samples`
// in the health store.
void makeStores(const std::filesystem::path& data, const std::filesystem::path& scratch, int records, int samples)
{
    const auto csv = scratch / ("records-" + std::to_string(records) + ".csv");
    {
        std::ofstream out(csv);
        out << "Date,Heart Rate,Saturation\n";
        for (int i = 0; i < records; ++i)
            out << "2026-03-0" << (i + 1) << " 10:00:00," << (60 + i) << ",97\n";
    }
    ASSERT_EQ(lumitra({"history", "import", csv.string()}, data).exitCode, 0);
    const auto health = data / "health.sqlite";
    { platform::health::LocalHealthStore made(health, nullptr); }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(health.c_str(), &handle), SQLITE_OK);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < samples; ++i) {
        const std::string insert = "INSERT INTO quantity_samples (type_identifier, unit, value, start_date, end_date) "
                                   "VALUES ('HeartRate', 'count/min', 60, " + std::to_string(i) + ", " + std::to_string(i) + ")";
        sqlite3_exec(handle, insert.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

struct Counts {
    std::int64_t records;
    std::int64_t samples;
    bool operator==(const Counts&) const = default;
};

Counts countsIn(const std::filesystem::path& data)
{
    return {countIn(data / "defaults.sqlite", "SELECT count(*) FROM list_items"),
            countIn(data / "health.sqlite", "SELECT count(*) FROM quantity_samples")};
}

// Starts `lumitra restore`, kills it with SIGKILL after `delay` (or lets it
// finish when the delay is longer).
void restoreKilledAfter(const std::filesystem::path& backup, const std::filesystem::path& data,
                        std::chrono::microseconds delay)
{
    const std::vector<std::string> arguments = {LUMITRA_CLI_BINARY, "restore", backup.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(RestoreKillTest, AKilledRestoreLeavesBothStoresOldOrBothNew)
{
    testing::TemporaryDirectory folder;
    const auto oldStores = folder.path() / "old";
    const auto newStores = folder.path() / "new";
    // Large health stores, so that a kill often falls between the stores,
    // and while the old ones are kept aside.
    makeStores(oldStores, folder.path(), 1, 2000);
    makeStores(newStores, folder.path(), 3, 4000);
    const auto backup = folder.path() / "new.backup";
    ASSERT_EQ(lumitra({"backup", backup.string()}, newStores).exitCode, 0);
    const Counts before = countsIn(oldStores);
    const Counts after = countsIn(newStores);
    ASSERT_EQ(before, (Counts{1, 2000}));
    ASSERT_EQ(after, (Counts{3, 4000}));

    // How long a whole restore takes here (the quickest of three, as a busy
    // machine makes some slow), so the kills fall within it.
    auto whole = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        const auto timed = folder.path() / ("timed-" + std::to_string(run));
        std::filesystem::copy(oldStores, timed);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(lumitra({"restore", backup.string()}, timed).exitCode, 0);
        whole = std::min(whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        ASSERT_EQ(countsIn(timed), after);
    }

    std::mt19937 random(20270102);
    std::uniform_int_distribution<std::int64_t> moment(0, whole.count() * 6 / 5);
    int old = 0, restored = 0;
    constexpr int kKills = 120;
    for (int kill = 0; kill < kKills; ++kill) {
        const auto data = folder.path() / ("kill-" + std::to_string(kill));
        std::filesystem::copy(oldStores, data);
        restoreKilledAfter(backup, data, std::chrono::microseconds(moment(random)));
        // The next opening completes or rolls back what was cut.
        const auto opened = lumitra({"history", "list"}, data);
        ASSERT_EQ(opened.exitCode, 0) << "kill " << kill << ": " << opened.errors;
        const Counts counts = countsIn(data);
        EXPECT_TRUE(counts == before || counts == after)
            << "kill " << kill << ": " << counts.records << " records and " << counts.samples << " samples";
        (counts == before ? old : restored) += 1;
        // A file named as a store as it was is that store whole, never a copy that was cut.
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("defaults-before-restore-")) {
                EXPECT_EQ(countIn(entry.path(), "SELECT count(*) FROM list_items"), before.records) << "kill " << kill << ": " << name;
            } else if (name.starts_with("health-before-restore-")) {
                EXPECT_EQ(countIn(entry.path(), "SELECT count(*) FROM quantity_samples"), before.samples)
                    << "kill " << kill << ": " << name;
            }
            EXPECT_FALSE(name.ends_with(".switching")) << "kill " << kill << ": " << name << " is left behind";
        }
        std::filesystem::remove_all(data);
    }
    RecordProperty("killedOld", old);
    RecordProperty("killedNew", restored);
}

} // namespace
} // namespace lumitra::cli
