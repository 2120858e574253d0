#include "exchange/StoreBackup.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStoreFile.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumitra::exchange {
namespace {

constexpr std::int32_t kBackupApplicationId = 0x4c554d42; // "LUMB"
constexpr int kBackupVersion = 1;
constexpr auto kBusyPatience = std::chrono::seconds(10);

constexpr const char* kBackupSchema = R"sql(
CREATE TABLE stores (
    name TEXT NOT NULL PRIMARY KEY,
    application_id INTEGER NOT NULL,
    backed_up_at INTEGER NOT NULL,
    image BLOB NOT NULL
) WITHOUT ROWID;
)sql";

struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(handle); }
};

std::string errorOf(sqlite3* handle, int code) { return handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code); }

// A connection of its own (not SqliteDatabase's, which would create a
// missing file); throws SqliteError.
void open(Connection& connection, const std::string& file, int flags)
{
    const int result = sqlite3_open_v2(file.c_str(), &connection.handle, flags, nullptr);
    if (result != SQLITE_OK)
        throw platform::store::SqliteError(result, "opening " + file + ": " + errorOf(connection.handle, result));
    sqlite3_busy_timeout(connection.handle, static_cast<int>(std::chrono::milliseconds(kBusyPatience).count()));
}

std::int64_t queryInteger(sqlite3* handle, const char* sql)
{
    platform::store::SqliteStatement statement(handle, sql);
    return statement.step() ? statement.columnInteger(0) : 0;
}

std::string queryText(sqlite3* handle, const char* sql)
{
    platform::store::SqliteStatement statement(handle, sql);
    return statement.step() ? std::string(statement.columnText(0)) : std::string();
}

// Copies the whole database `from` into `to`, waiting while another
// connection holds a lock.
void copyDatabase(sqlite3* from, sqlite3* to, const std::string& what)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw platform::store::SqliteError(sqlite3_errcode(to), what + ": " + sqlite3_errmsg(to));
    const auto deadline = std::chrono::steady_clock::now() + kBusyPatience;
    int result = SQLITE_OK;
    do {
        result = sqlite3_backup_step(backup, -1);
        if ((result == SQLITE_BUSY || result == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        else if (result != SQLITE_OK)
            break;
    } while (true);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        throw platform::store::SqliteError(result, what + ": " + sqlite3_errstr(result));
}

// The bytes of an in-memory database, as a rollback-journal file: a copy of
// a WAL store says WAL in its header, which an in-memory database cannot open.
std::string serialized(sqlite3* memory)
{
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(memory, "main", &size, 0);
    if (!bytes)
        throw platform::store::SqliteError(SQLITE_NOMEM, "the copy could not be serialised");
    std::string image(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
    if (image.size() >= 20)
        image[18] = image[19] = 1;
    return image;
}

void loadImage(Connection& memory, const std::string& image)
{
    open(memory, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes)
        throw platform::store::SqliteError(SQLITE_NOMEM, "out of memory");
    std::memcpy(bytes, image.data(), image.size());
    const int result = sqlite3_deserialize(memory.handle, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                                           static_cast<sqlite3_int64>(image.size()),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (result != SQLITE_OK)
        throw platform::store::SqliteError(result, errorOf(memory.handle, result));
}

// What is wrong with a store's copy; empty when it is sound.
std::string problemOfCopy(sqlite3* handle, const platform::store::SqliteStoreFormat& format)
{
    try {
        if (static_cast<std::int32_t>(queryInteger(handle, "PRAGMA application_id")) != format.applicationId)
            return "it is not a Lumitra " + format.description;
        const auto version = queryInteger(handle, "PRAGMA user_version");
        if (version != format.version)
            return "it is a Lumitra " + format.description + " of unknown version " + std::to_string(version);
        const std::string check = queryText(handle, "PRAGMA integrity_check");
        if (check != "ok")
            return "it is damaged (" + check + ")";
        for (const auto& table : format.tables) {
            platform::store::SqliteStatement statement(handle, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            statement.bindText(1, table);
            if (!statement.step())
                return "it is damaged (table " + table + " missing)";
        }
    } catch (const platform::store::SqliteError& error) {
        return std::string("it is damaged or not a database (") + error.what() + ")";
    }
    return {};
}

// A consistent copy of the store, or an empty store when there is none yet.
std::string imageOf(const StoreFile& store)
{
    Connection memory;
    open(memory, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::error_code ignored;
    if (std::filesystem::exists(store.path, ignored)) {
        Connection live;
        open(live, store.path.string(), SQLITE_OPEN_READONLY);
        copyDatabase(live.handle, memory.handle, "copying " + store.path.string());
    } else {
        char* message = nullptr;
        const std::string setup = std::string(store.format->schema) +
                                  "PRAGMA application_id = " + std::to_string(store.format->applicationId) +
                                  "; PRAGMA user_version = " + std::to_string(store.format->version) + ";";
        if (sqlite3_exec(memory.handle, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string detail = message ? message : "unknown error";
            sqlite3_free(message);
            throw platform::store::SqliteError(SQLITE_ERROR, "an empty " + store.format->description + " could not be made: " + detail);
        }
    }
    const std::string problem = problemOfCopy(memory.handle, *store.format);
    if (!problem.empty())
        throw platform::store::SqliteError(SQLITE_CORRUPT, "the " + store.format->description + " " + store.path.string() +
                                              " cannot be backed up: " + problem);
    return serialized(memory.handle);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error) && !error;
}

// A new, empty file beside `file` named "<stem>-before-restore-<stamp>[-n]<ext>",
// never one that exists.
std::filesystem::path newAsideFile(const std::filesystem::path& file)
{
    const std::string stamp = platform::store::localStamp();
    for (int attempt = 1;; ++attempt) {
        const auto target = file.parent_path() / (file.stem().string() + "-before-restore-" + stamp +
                                                  (attempt > 1 ? "-" + std::to_string(attempt) : "") +
                                                  file.extension().string());
        const int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            return target;
        }
        if (errno != EEXIST)
            throw std::filesystem::filesystem_error("cannot keep the store aside", target,
                                                    std::error_code(errno, std::generic_category()));
    }
}

} // namespace

std::vector<StoreFile> storeFilesIn(const std::filesystem::path& dataDirectory)
{
    return {{"defaults.sqlite", &platform::store::KeyValueStore::format(), history::UserDefaults::fileIn(dataDirectory)},
            {"health.sqlite", &platform::health::LocalHealthStore::format(), platform::health::LocalHealthPlatform::fileIn(dataDirectory)}};
}

BackupResult backupStores(const std::vector<StoreFile>& stores, const std::filesystem::path& target)
{
    BackupResult result;
    for (const auto& store : stores) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (sameFile(target, store.path.string() + suffix)) {
                result.error = target.string() + " is the " + store.format->description +
                               " itself; choose a file outside the data folder";
                return result;
            }
        }
    }
    const auto partial = std::filesystem::path(target.string() + ".partial");
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        std::vector<std::string> images;
        for (const auto& store : stores)
            images.push_back(imageOf(store));
        {
            platform::store::SqliteDatabase file(partial);
            file.execute(kBackupSchema);
            file.execute(("PRAGMA application_id = " + std::to_string(kBackupApplicationId)).c_str());
            file.execute(("PRAGMA user_version = " + std::to_string(kBackupVersion)).c_str());
            platform::store::SqliteTransaction transaction(file, platform::store::SqliteTransaction::Mode::Write);
            auto insert = file.prepare(
                "INSERT INTO stores (name, application_id, backed_up_at, image) VALUES (?1, ?2, ?3, ?4)");
            for (size_t i = 0; i < stores.size(); ++i) {
                insert.bindText(1, stores[i].name)
                    .bindInteger(2, stores[i].format->applicationId)
                    .bindInteger(3, platform::foundation::microsecondsSince1970(platform::foundation::Clock::now()))
                    .bindBlob(4, images[i]);
                insert.step();
                insert.reset();
            }
            transaction.commit();
        }
        std::filesystem::rename(partial, target);
    } catch (const std::exception& error) {
        std::filesystem::remove(partial, ignored);
        result.error = error.what();
        return result;
    }
    result.succeeded = true;
    return result;
}

BackupSummary describeBackup(const std::filesystem::path& source)
{
    BackupSummary summary;
    const std::string name = source.string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(source, missing)) {
        summary.error = name + " does not exist or is not a file";
        return summary;
    }
    std::string image;
    try {
        Connection backup;
        open(backup, name, SQLITE_OPEN_READONLY);
        if (static_cast<std::int32_t>(queryInteger(backup.handle, "PRAGMA application_id")) != kBackupApplicationId) {
            summary.error = name + " is not a Lumitra backup";
            return summary;
        }
        platform::store::SqliteStatement taken(backup.handle, "SELECT backed_up_at FROM stores ORDER BY backed_up_at LIMIT 1");
        if (taken.step())
            summary.takenAt = platform::foundation::instantFromMicroseconds(taken.columnInteger(0));
        platform::store::SqliteStatement row(backup.handle, "SELECT image FROM stores WHERE name = 'defaults.sqlite'");
        if (!row.step()) {
            summary.error = name + " holds no history";
            return summary;
        }
        image = std::string(row.columnBlob(0));
    } catch (const platform::store::SqliteError& error) {
        summary.error = name + " is not a Lumitra backup (" + error.what() + ")";
        return summary;
    }
    // The history is read as any store is, from a copy of its own.
    const std::string temporary = std::filesystem::temp_directory_path() / "lumitra-backup-XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) {
        summary.error = "no room to look into " + name;
        return summary;
    }
    const std::filesystem::path look(pattern.data());
    try {
        std::ofstream(look / "defaults.sqlite", std::ios::binary) << image;
        history::UserDefaults defaults(look / "defaults.sqlite");
        std::string problem;
        const auto records = history::HistoryStore(defaults).records(problem);
        if (records) {
            summary.records = records->size();
            summary.readable = true;
        } else {
            summary.error = "the history in " + name + " cannot be read: " + problem;
        }
    } catch (const std::exception& error) {
        summary.error = "the history in " + name + " cannot be read: " + error.what();
    }
    std::filesystem::remove_all(look, missing);
    return summary;
}

RestoreResult restoreStores(const std::vector<StoreFile>& stores, const std::filesystem::path& source)
{
    RestoreResult result;
    result.badBackup = true;
    const std::string name = source.string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(source, missing)) {
        result.error = name + " does not exist or is not a file; nothing was restored";
        return result;
    }
    std::map<std::string, std::unique_ptr<Connection>> copies;
    try {
        Connection backup;
        open(backup, name, SQLITE_OPEN_READONLY);
        std::string problem;
        try {
            if (static_cast<std::int32_t>(queryInteger(backup.handle, "PRAGMA application_id")) != kBackupApplicationId)
                problem = "it is not a Lumitra backup";
            else if (queryInteger(backup.handle, "PRAGMA user_version") > kBackupVersion)
                problem = "it is a backup of a newer Lumitra";
            else if (const auto check = queryText(backup.handle, "PRAGMA integrity_check"); check != "ok")
                problem = "it is damaged (" + check + ")";
        } catch (const platform::store::SqliteError& error) {
            problem = std::string("it is not a Lumitra backup (") + error.what() + ")";
        }
        if (!problem.empty()) {
            result.error = name + " cannot be restored: " + problem + "; nothing was restored";
            return result;
        }
        for (const auto& store : stores) {
            platform::store::SqliteStatement row(backup.handle, "SELECT image FROM stores WHERE name = ?1");
            row.bindText(1, store.name);
            if (!row.step()) {
                result.error = name + " holds no " + store.format->description + "; nothing was restored";
                return result;
            }
            auto copy = std::make_unique<Connection>();
            loadImage(*copy, std::string(row.columnBlob(0)));
            problem = problemOfCopy(copy->handle, *store.format);
            if (!problem.empty()) {
                result.error = "the " + store.format->description + " in " + name + " cannot be restored: " + problem +
                               "; nothing was restored";
                return result;
            }
            copies[store.name] = std::move(copy);
        }
    } catch (const platform::store::SqliteError& error) {
        result.error = name + " cannot be restored: " + error.what() + "; nothing was restored";
        return result;
    }

    result.badBackup = false;
    std::vector<std::string> restored;
    for (const auto& store : stores) {
        try {
            std::filesystem::create_directories(store.path.parent_path());
            const bool existed = std::filesystem::exists(store.path);
            // Checked like any opening: a damaged store is moved aside here.
            auto opened = platform::store::openSqliteStore(store.path, *store.format, platform::store::PageCheck::Always);
            if (opened.movedAside)
                result.keptAside.push_back(opened.movedAside->movedTo);
            else if (existed) {
                const auto aside = newAsideFile(store.path);
                platform::store::SqliteDatabase asideFile(aside);
                copyDatabase(opened.database->handle(), asideFile.handle(), "keeping " + store.path.string() + " aside");
                result.keptAside.push_back(aside);
            }
            copyDatabase(copies[store.name]->handle, opened.database->handle(), "restoring " + store.path.string());
            if (opened.database->queryText("PRAGMA quick_check") != "ok")
                throw platform::store::SqliteError(SQLITE_CORRUPT, store.path.string() + " fails its check after the restore");
            restored.push_back(store.format->description);
        } catch (const std::exception& error) {
            result.error = "restoring the " + store.format->description + " failed: " + error.what();
            if (!restored.empty())
                result.error += " (restored before that: " + restored.front() + ")";
            return result;
        }
    }
    result.succeeded = true;
    return result;
}

} // namespace lumitra::exchange
