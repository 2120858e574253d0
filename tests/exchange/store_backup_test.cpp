/*
 * Backs up and restores the two stores of a data folder, the settings store with the history and
 * the health store, and checks the contents on both sides. Helpers fill the stores and read heart
 * rates back, so a few numbers tell which state a store is in. The backup lies in a separate
 * temporary folder and outlives the data folders it is taken from. Most of the cases are refusals:
 * a bad backup or a bad target must give a clear error and leave the existing stores as they were.
 */
#include "exchange/StoreBackup.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/store/SqliteDatabase.h"
#include "testing/HistoryRecords.h"
#include "testing/TestDefaults.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace lumitra::exchange {
namespace {

using testing::measurementRecord;
using testing::storedRecords;
using testing::TestDefaults;
using testing::TemporaryDirectory;

// Shared by all records and samples here, so they differ by heart rate alone and the history keeps
// them in the order they were appended.
const platform::foundation::Instant kDate = platform::foundation::instantFromMicroseconds(1710945000123456);

struct AllowingPrompt : platform::health::HealthPermissionPrompt {
    std::optional<std::vector<bool>> askToShare(const std::vector<std::string>& types) override
    {
        // The answer holds one yes for each type asked about, in a list of the same length.
        return std::vector<bool>(types.size(), true);
    }
};

void saveSample(const TestDefaults& stores, double heartrate)
{
    // The health store is opened on the same folder as the settings store, so one backup covers
    // both. Sharing is requested before the sample is saved, and waitUntilIdle() lets both
    // requests finish before the store goes away. The callbacks ignore the outcome; a sample that
    // was not saved shows up later as a missing value.
    platform::health::LocalHealthStore store(platform::health::LocalHealthPlatform::fileIn(stores.data().path()), std::make_shared<AllowingPrompt>());
    const platform::health::HealthQuantityType type{std::string(platform::health::kHeartRateType)};
    store.requestSharing({type}, {}, [](bool, std::optional<platform::health::HealthStoreError>) {});
    store.save(platform::health::HealthSample::of({std::string(platform::health::kHeartRateType)},
                                platform::health::HealthQuantity::of(platform::health::HealthUnit::fromString("count/min"), heartrate), kDate, kDate),
               [](bool, std::optional<platform::health::HealthStoreError>) {});
    store.waitUntilIdle();
}

std::vector<double> healthHeartrates(const TestDefaults& stores)
{
    platform::health::LocalHealthStore store(platform::health::LocalHealthPlatform::fileIn(stores.data().path()), nullptr);
    std::vector<double> values;
    for (const auto& sample : store.samples())
        values.push_back(sample.quantity.value);
    return values;
}

std::vector<double> historyHeartrates(history::UserDefaults& defaults)
{
    std::vector<double> values;
    for (const auto& record : storedRecords(defaults))
        values.push_back(record.heartrate);
    return values;
}

class StoreBackupTest : public ::testing::Test {
protected:
    TemporaryDirectory elsewhere;
    // Built from `elsewhere`, which must stay declared above it, since members are initialised in
    // the order of their declaration.
    std::filesystem::path backupFile = elsewhere.path() / "lumitra.backup";
};

TEST_F(StoreBackupTest, ARestoreBringsBackBothStoresAndKeepsTheOldOnesAside)
{
    {
        TestDefaults stores;
        history::HistoryStore(*stores).append(measurementRecord(72, 97, kDate));
        history::HistoryStore(*stores).append(measurementRecord(64, 98, kDate));
        saveSample(stores, 72);
        // The app may be running: its connection stays open across the backup.
        const auto result = backupStores(storeFilesIn(stores.data().path()), backupFile);
        ASSERT_TRUE(result.succeeded) << result.error;
        // Appended after the backup, so 99 must be in the live history but not in the restored
        // one.
        history::HistoryStore(*stores).append(measurementRecord(99, 99, kDate));
        EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{72, 64, 99}));
    }
    {
        TestDefaults stores;
        // This folder has no stores with contents yet, so the restore creates them and has nothing
        // to set aside.
        const auto result = restoreStores(storeFilesIn(stores.data().path()), backupFile);
        ASSERT_TRUE(result.succeeded) << result.error;
        EXPECT_TRUE(result.keptAside.empty()) << "nothing was there to keep";
        EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{72, 64}));
        EXPECT_EQ(healthHeartrates(stores), (std::vector<double>{72}));
    }
    TestDefaults stores;
    history::HistoryStore(*stores).append(measurementRecord(50, 90, kDate));
    saveSample(stores, 50);
    // An open store, as in a running app, sees the restored history.
    ASSERT_EQ(historyHeartrates(*stores), (std::vector<double>{50}));
    // A restore replaces and does not merge: 50 disappears from both stores although `stores`
    // stays open. The history was read once just before, so a connection that went on showing what
    // it had already read would be caught.
    const auto result = restoreStores(storeFilesIn(stores.data().path()), backupFile);
    ASSERT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{72, 64}));
    EXPECT_EQ(healthHeartrates(stores), (std::vector<double>{72}));
    ASSERT_EQ(result.keptAside.size(), 2u);
    for (const auto& aside : result.keptAside) {
        EXPECT_EQ(aside.parent_path(), stores.data().path());
        EXPECT_NE(aside.filename().string().find("-before-restore-"), std::string::npos) << aside;
    }
    // The first kept file is the old settings store, still complete and readable as a store, so
    // its history can be recovered with the value 50 in it.
    auto keptDefaults = platform::store::KeyValueStore::open(result.keptAside[0]);
    const auto kept = keptDefaults->value(history::HistoryKey::kValues);
    ASSERT_TRUE(kept && kept->list());
    EXPECT_EQ(kept->list()->at(0).find("hr")->number(), 50);
}

TEST_F(StoreBackupTest, ABackupSaysWhenItWasTakenAndHowManyMeasurementsItHolds)
{
    TestDefaults stores;
    history::HistoryStore(*stores).append(measurementRecord(72, 97, kDate));
    history::HistoryStore(*stores).append(measurementRecord(64, 98, kDate));
    const auto before = platform::foundation::Clock().now();
    ASSERT_TRUE(backupStores(storeFilesIn(stores.data().path()), backupFile).succeeded);
    history::HistoryStore(*stores).append(measurementRecord(99, 99, kDate));

    const BackupSummary summary = describeBackup(backupFile);
    ASSERT_TRUE(summary.readable) << summary.error;
    EXPECT_EQ(summary.records, 2u) << "as it was when taken";
    ASSERT_TRUE(summary.takenAt);
    // `before` is cut to whole microseconds, as a backup time kept to the microsecond could
    // otherwise seem earlier than a finer clock reading taken just before it.
    EXPECT_GE(*summary.takenAt, std::chrono::time_point_cast<std::chrono::microseconds>(before));
    EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{72, 64, 99})) << "looking changes nothing";

    const auto notes = elsewhere.path() / "notes.txt";
    std::ofstream(notes) << "hello\n";
    const struct {
        std::filesystem::path file;
        const char* error;
    } bad[] = {{elsewhere.path() / "missing.backup", "does not exist"}, {notes, "is not a Lumitra backup"}};
    for (const auto& c : bad) {
        const BackupSummary unreadable = describeBackup(c.file);
        EXPECT_FALSE(unreadable.readable);
        EXPECT_NE(unreadable.error.find(c.error), std::string::npos) << unreadable.error;
    }
}

TEST_F(StoreBackupTest, ABadBackupChangesNothing)
{
    {
        TestDefaults stores;
        history::HistoryStore(*stores).append(measurementRecord(72, 97, kDate));
        ASSERT_TRUE(backupStores(storeFilesIn(stores.data().path()), backupFile).succeeded);
    }
    // A backup whose settings copy is another program's database.
    const auto foreign = elsewhere.path() / "foreign.backup";
    // The outer file stays a genuine backup; just the image stored inside it is exchanged. The
    // refusal must therefore come from looking into the copy, not from checking the backup file
    // alone.
    std::filesystem::copy_file(backupFile, foreign);
    {
        platform::store::SqliteDatabase other(elsewhere.path() / "other.sqlite");
        other.execute("CREATE TABLE t (x); PRAGMA application_id = 42;");
    }
    {
        std::ifstream in(elsewhere.path() / "other.sqlite", std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::store::SqliteDatabase backup(foreign);
        // A backup is itself an SQLite database, with a table `stores` that holds each store's
        // file as a blob under its name.
        backup.prepare("UPDATE stores SET image = ?1 WHERE name = 'defaults.sqlite'").bindBlob(1, image).step();
    }
    const auto truncated = elsewhere.path() / "truncated.backup";
    {
        std::ifstream in(backupFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const auto text = elsewhere.path() / "notes.txt";
    std::ofstream(text) << "not a backup\n";
    // The backup with its settings copy replaced by `image`, or its version by `version`.
    const auto withImage = [&](const char* name, const std::string& image) {
        const auto file = elsewhere.path() / name;
        std::filesystem::copy_file(backupFile, file);
        // The database closes when the lambda returns, so the changed backup is complete before a
        // test opens it.
        platform::store::SqliteDatabase backup(file);
        backup.prepare("UPDATE stores SET image = ?1 WHERE name = 'defaults.sqlite'").bindBlob(1, image).step();
        return file;
    };
    const auto withVersion = [&](const char* name, int version) {
        const auto file = elsewhere.path() / name;
        std::filesystem::copy_file(backupFile, file);
        platform::store::SqliteDatabase(file).execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
        return file;
    };
    // The right id, version and table names, other columns.
    {
        platform::store::SqliteDatabase lookalike(elsewhere.path() / "lookalike.sqlite");
        // With id, version and table names matching, only a comparison of the columns can tell
        // this database from a settings store.
        lookalike.execute("CREATE TABLE entries (name TEXT); CREATE TABLE list_items (what TEXT);"
                          "PRAGMA application_id = 1280658756; PRAGMA user_version = 1;");
    }
    std::string lookalikeImage;
    {
        std::ifstream in(elsewhere.path() / "lookalike.sqlite", std::ios::binary);
        lookalikeImage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto otherColumns = withImage("other-columns.backup", lookalikeImage);
    const auto emptyCopy = withImage("empty-copy.backup", "");
    const auto versionZero = withVersion("version-0.backup", 0);
    const auto versionNegative = withVersion("version-minus-5.backup", -5);

    // Backups whose history holds items that are no value at all: restoring
    // them would replace the history with one that has lost them.
    const auto withUndecodable = [&](const char* name, std::vector<double> heartrates, int garbled) {
        TestDefaults source;
        for (const double heartrate : heartrates)
            history::HistoryStore(*source).append(measurementRecord(heartrate, 97, kDate));
        // The items with the lowest positions, the oldest ones, are overwritten with the single
        // byte ff. The inner SELECT picks them because SQLite accepts a LIMIT directly on UPDATE
        // only when built with that option. Taking the backup still succeeds; the refusal comes at
        // the restore.
        platform::store::SqliteDatabase(source.file())
            .execute(("UPDATE list_items SET value = X'ff' WHERE key = 'values' AND position IN (SELECT position FROM "
                      "list_items WHERE key = 'values' ORDER BY position LIMIT " + std::to_string(garbled) + ")").c_str());
        const auto file = elsewhere.path() / name;
        EXPECT_TRUE(backupStores(storeFilesIn(source.data().path()), file).succeeded) << "a backup keeps what is there";
        return file;
    };
    const auto someUndecodable = withUndecodable("some-undecodable.backup", {61, 62, 63}, 2);
    const auto allUndecodable = withUndecodable("all-undecodable.backup", {61, 62}, 2);
    const auto oneUndecodable = withUndecodable("one-undecodable.backup", {61}, 1);

    TestDefaults stores;
    history::HistoryStore(*stores).append(measurementRecord(50, 90, kDate));
    const struct {
        std::filesystem::path file;
        // Positions in the messages count from the newest record, starting at 1. With 61, 62 and
        // 63 stored and the two oldest garbled, 63 is position 1 and the newest unreadable one,
        // 62, is position 2. With 61 and 62 both garbled it is position 1.
        const char* problem;
    } cases[] = {
        {someUndecodable, "2 of its 3 records cannot be decoded (the newest of them at position 2, counted from the newest: "},
        {allUndecodable, "none of its 2 records can be decoded (the newest of them at position 1,"},
        {oneUndecodable, "its one record cannot be decoded"},
        {foreign, "it is not a Lumitra settings store"},
        {truncated, "cannot be restored"},
        {text, "not a Lumitra backup"},
        {elsewhere.path() / "missing.backup", "does not exist"},
        {stores.file(), "not a Lumitra backup"},
        {otherColumns, "its tables are not those of a Lumitra settings store (table entries lacks the column key)"},
        {emptyCopy, "its copy is empty"},
        {versionZero, "no known version (0)"},
        {versionNegative, "no known version (-5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        // All cases run against the same open stores, so the history must still read 50 after each
        // of them, and damage done by one would also show in those that follow.
        const auto result = restoreStores(storeFilesIn(stores.data().path()), c.file);
        EXPECT_FALSE(result.succeeded);
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("nothing was restored"), std::string::npos) << result.error;
        EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{50}));
    }
    for (const auto& entry : std::filesystem::directory_iterator(stores.data().path()))
        EXPECT_EQ(entry.path().filename().string().find("-damaged-"), std::string::npos) << "no file set aside";
    // The app asks before restoring, with what the backup holds: it says the same.
    const BackupSummary summary = describeBackup(someUndecodable);
    // Looking at the backup has to fail for the same reason as restoring it, so that nobody is
    // offered a restore that will then be refused.
    EXPECT_FALSE(summary.readable);
    EXPECT_NE(summary.error.find("2 of its 3 records cannot be decoded"), std::string::npos) << summary.error;
}

// Only "does not exist" means "not made yet": a store that cannot even be
// looked at (here a symlink loop; for another user, a folder without read
// permission) is not backed up as an empty one.
TEST_F(StoreBackupTest, AStoreThatCannotBeLookedAtIsNotBackedUpAsEmpty)
{
    const auto data = elsewhere.path() / "data";
    std::filesystem::create_directories(data);
    // The two links point at each other, and their relative targets resolve inside the data
    // folder. Following them ends in an error other than "does not exist", so the store counts as
    // unreadable and not as absent.
    std::filesystem::create_symlink("loop", data / "defaults.sqlite");
    std::filesystem::create_symlink("defaults.sqlite", data / "loop");
    const auto target = elsewhere.path() / "file.backup";
    const auto result = backupStores(storeFilesIn(data), target);
    EXPECT_FALSE(result.succeeded);
    EXPECT_NE(result.error.find("defaults.sqlite"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(StoreBackupTest, AStoreIsNoPlaceForTheBackup)
{
    TestDefaults stores;
    history::HistoryStore(*stores).append(measurementRecord(50, 90, kDate));
    // The "-wal" file is SQLite's write-ahead log and belongs to the store as much as the main
    // file does, so writing a backup over either would damage the history.
    for (const auto& target : {stores.file(), std::filesystem::path(stores.file().string() + "-wal")}) {
        const auto result = backupStores(storeFilesIn(stores.data().path()), target);
        EXPECT_FALSE(result.succeeded) << target;
        EXPECT_NE(result.error.find("settings store"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("choose a file outside the data folder"), std::string::npos) << result.error;
    }
    EXPECT_EQ(historyHeartrates(*stores), (std::vector<double>{50}));
    // A missing target folder is an error and is not created along the way.
    const auto unwritable =
        backupStores(storeFilesIn(stores.data().path()), elsewhere.path() / "no-folder" / "file.backup");
    EXPECT_FALSE(unwritable.succeeded);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "no-folder"));
    // A pipe stays a pipe: the finished backup would be renamed over it.
    const auto pipe = elsewhere.path() / "pipe";
    // The assertion makes sure the pipe exists; otherwise the backup would simply create an
    // ordinary file there and the refusal would not be tested.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto intoPipe = backupStores(storeFilesIn(stores.data().path()), pipe);
    EXPECT_FALSE(intoPipe.succeeded);
    EXPECT_NE(intoPipe.error.find("is not a file"), std::string::npos) << intoPipe.error;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

} // namespace
} // namespace lumitra::exchange
