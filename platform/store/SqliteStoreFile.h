#pragma once

#include "platform/foundation/Clock.h"

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreSession.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::platform::store {

// The local date and time of `at` to the second, as "2026-12-18-203700",
// for the names of files set aside.
std::string localStamp(foundation::Instant at);

// What a store database of ours must look like.
struct SqliteStoreFormat {
    std::string description;      // "settings store", for messages
    std::int32_t applicationId;   // written into the file header
    int version;                  // PRAGMA user_version
    const char* schema;           // run once on a new file; what every opening compares the tables with
};

// A file that could not be used and was renamed, never overwritten or deleted.
struct MovedAsideFile {
    std::filesystem::path original;
    std::filesystem::path movedTo;
    std::string problem;
};

// Which file (device and inode) a path named when it was opened.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct OpenedSqliteStore {
    std::unique_ptr<SqliteDatabase> database;
    std::optional<MovedAsideFile> movedAside;
    std::shared_ptr<StoreSession> session;
    FileIdentity identity;
    // What dates the files set aside, on opening and on later damage.
    foundation::Clock clock;
};

// How long a write waits for other processes' writes before it fails
// (SQLite's busy handler sleeps at least this long in all before it gives up).
inline constexpr std::chrono::milliseconds kSqliteStoreBusyTimeout{10000};

// Opens the store file: WAL journal, synchronous=FULL (a commit is on disk
// when it returns), a busy timeout so that a second process waits. A new or
// empty file gets the schema. A file that is damaged (its pages are checked
// only when StoreSession says it buys something) or is not such a store
// is moved aside under a dated name (with its -wal and -shm companions) and a
// fresh store is started in its place. Concurrent openers in other processes
// are kept apart by a lock on the folder. Throws SqliteError or
// std::filesystem::filesystem_error when the file can be neither used nor
// moved aside (then nothing is changed).
enum class PageCheck { WhenItBuysSomething, Always };
OpenedSqliteStore openSqliteStore(const std::filesystem::path& file, const SqliteStoreFormat& format,
                                  PageCheck pageCheck = PageCheck::WhenItBuysSomething, foundation::Clock clock = {});

// Whether a failure means the file is damaged or not a database.
bool isStoreDamage(const SqliteError& error);

// For damage found while the store is in use (isStoreDamage): closes it, moves
// the file aside as opening does and starts a fresh store in its place
// (reported in movedAside). When another process has replaced the file
// meanwhile, that file is opened instead. Throws as openSqliteStore.
OpenedSqliteStore replaceDamagedSqliteStore(const std::filesystem::path& file, const SqliteStoreFormat& format,
                                            OpenedSqliteStore damaged, const SqliteError& damage);

// A new store of that format that lives in memory only, gone when closed;
// for runs that must leave nothing behind and need no disk syncs.
std::unique_ptr<SqliteDatabase> openSqliteStoreInMemory(const SqliteStoreFormat& format);

// The message for the user: what was wrong, where the old file now is.
std::string describeMovedAside(const MovedAsideFile& moved, const std::string& storeDescription);

} // namespace lumitra::platform::store
