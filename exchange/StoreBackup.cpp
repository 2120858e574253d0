/*
 * Copies the app's SQLite stores into one backup database, describes such a backup, and puts its
 * stores back. A backup holds one row per store, whose image is a whole database file; images are
 * made and checked in memory, so a store is read through SQLite and not as raw bytes. Restoring
 * has two phases: the backup is read and checked in full, and only then is the data folder
 * touched, where the present stores are kept aside, the new ones staged and all of them switched
 * together. The helpers throw, and the three public operations turn the expected failures into an
 * error text in their result.
 */
#include "exchange/StoreBackup.h"
#include "exchange/StoreOverwrite.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/health/LocalHealthStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStoreFile.h"
#include "platform/store/FolderLock.h"
#include "platform/store/PrivateFiles.h"
#include "platform/store/SqliteCopy.h"
#include "platform/store/SqliteSchema.h"
#include "platform/store/StoreSwitch.h"
#include "platform/store/StoreFilePresence.h"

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
// Serves as the row name in a backup, as the file name of the temporary copy in historyOfImage(),
// and as the mark by which restoreStores() knows which store holds the history.
constexpr const char* kHistoryStoreName = "defaults.sqlite";

// The name is the primary key, so a list with the same store name twice fails on insert and the
// whole backup fails with it.
constexpr const char* kBackupSchema = R"sql(
CREATE TABLE stores (
    name TEXT NOT NULL PRIMARY KEY,
    application_id INTEGER NOT NULL,
    backed_up_at INTEGER NOT NULL,
    image BLOB NOT NULL
) WITHOUT ROWID;
)sql";

// Owns one SQLite handle and closes it at the end of the scope. Closing a null handle does
// nothing, so a Connection that was never opened needs no special case. It cannot be copied, as
// two owners would close the same handle twice.
struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(handle); }
};

// SQLite may leave no handle when opening runs out of memory; the text then comes from the result
// code alone.
std::string errorOf(sqlite3* handle, int code) { return handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code); }

// A connection of its own (not SqliteDatabase's, which would create a
// missing file); throws SqliteError.
void open(Connection& connection, const std::string& file, int flags)
{
    // The handle goes straight into the Connection because SQLite can give one even when opening
    // fails; the destructor then closes it while the exception passes.
    const int result = sqlite3_open_v2(file.c_str(), &connection.handle, flags, nullptr);
    if (result != SQLITE_OK)
        throw platform::store::SqliteError(result, "opening " + file + ": " + errorOf(connection.handle, result));
    // Without a timeout a lock held by another connection would fail a statement at once instead
    // of being waited for.
    sqlite3_busy_timeout(connection.handle, static_cast<int>(std::chrono::milliseconds(platform::store::kSqliteCopyPatience).count()));
}

// Gives 0 when there is no row, so a caller cannot tell that from a stored 0.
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

// The bytes of an in-memory database, as a rollback-journal file: a copy of
// a WAL store says WAL in its header, which an in-memory database cannot open.
std::string serialized(sqlite3* memory)
{
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(memory, "main", &size, 0);
    if (!bytes)
        throw platform::store::SqliteError(SQLITE_NOMEM, "the copy could not be serialised");
    // SQLite allocated the bytes, so they are copied into a string and given back with
    // sqlite3_free.
    std::string image(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
    // Bytes 18 and 19 of the header are the write and read versions of the file format: 2 means
    // WAL, 1 a rollback journal. The size check keeps the write inside the string.
    if (image.size() >= 20)
        image[18] = image[19] = 1;
    return image;
}

// Opens `memory` as an in-memory database whose content is `image`. The connection must not have
// been opened before, as its handle is overwritten here.
void loadImage(Connection& memory, const std::string& image)
{
    // Caught here because sqlite3_malloc64 gives null for zero bytes, which would be reported as a
    // lack of memory.
    if (image.empty())
        throw platform::store::SqliteError(SQLITE_NOTADB, "its copy is empty");
    open(memory, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The buffer must come from SQLite's own allocator, as the flags below let SQLite resize it
    // and free it on closing. SQLite frees it even when deserialising fails, so the error path
    // must not free it again.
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
        // Only the exact version passes: an older one is refused like a newer one, as nothing here
        // converts a store.
        if (version != format.version)
            return "it is a Lumitra " + format.description + " of unknown version " + std::to_string(version);
        const std::string check = queryText(handle, "PRAGMA integrity_check");
        if (check != "ok")
            return "it is damaged (" + check + ")";
        if (const auto difference = platform::store::schemaDifference(handle, format))
            return "its tables are not those of a Lumitra " + format.description + " (" + *difference + ")";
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
    // Asked first because a read-only opening does not create a missing file but fails, while a
    // store not yet made is a normal case here.
    if (platform::store::storeFileExists(store.path)) {
        Connection live;
        open(live, store.path.string(), SQLITE_OPEN_READONLY);
        platform::store::copySqliteDatabase(live.handle, memory.handle, "copying " + store.path.string());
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
    // A damaged store stops the backup now; otherwise the fault would show only at the restore,
    // which makes the same check.
    const std::string problem = problemOfCopy(memory.handle, *store.format);
    if (!problem.empty())
        throw platform::store::SqliteError(SQLITE_CORRUPT, "the " + store.format->description + " " + store.path.string() +
                                              " cannot be backed up: " + problem);
    return serialized(memory.handle);
}

// A consistent copy of an opened store, as the bytes of a file.
std::string imageOfOpened(sqlite3* opened, const std::string& what)
{
    Connection memory;
    open(memory, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Copied through SQLite, so that changes still in a write-ahead log are in the image; reading
    // the main file alone could miss them.
    platform::store::copySqliteDatabase(opened, memory.handle, what);
    return serialized(memory.handle);
}

// Writes `bytes` into a new private file and syncs it; throws filesystem_error.
void writeSynced(const std::filesystem::path& file, const std::string& bytes)
{
    // Mode 0600 applies from the creation on, so the health data is at no moment readable by other
    // users.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int failure = descriptor < 0 ? errno : 0;
    // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round offers
    // the 5904 from offset 4096. An interrupted call is repeated, and a result of 0 counts as a
    // full disk, since the loop would otherwise never end.
    for (size_t written = 0; failure == 0 && written < bytes.size();) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            failure = result < 0 ? errno : ENOSPC;
        else
            written += static_cast<size_t>(result);
    }
    // Synced before the caller links the file under its final name, so that the name does not
    // stand for bytes that are not yet on the disk.
    if (failure == 0 && ::fsync(descriptor) != 0)
        failure = errno;
    // The descriptor is closed after a failure too, but the first error is the one reported, as it
    // names the cause.
    if (descriptor >= 0 && ::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(file.c_str());
        throw std::filesystem::filesystem_error("cannot keep the store aside", file,
                                                std::error_code(failure, std::generic_category()));
    }
}

// Keeps `image`, the store `file` as it was, beside it as "<stem>-before-
// restore-<stamp>[-n]<ext>", never over a file that exists. With the folder's
// lock held: the copy is written whole into a staged file first, which the
// next opening of the folder removes if this is cut, so no file named as the
// store as it was ever holds less than it.
std::filesystem::path keepAside(const std::filesystem::path& file, const std::string& image)
{
    // Taken once, before the loop, so that all attempts share the stamp and differ only in the
    // number.
    const std::string stamp = platform::store::localStamp(platform::foundation::Clock().now());
    for (int attempt = 1;; ++attempt) {
        // The first attempt has no number and the second ends in -2: defaults.sqlite becomes
        // defaults-before-restore-<stamp>.sqlite and then
        // defaults-before-restore-<stamp>-2.sqlite.
        const auto target = file.parent_path() / (file.stem().string() + "-before-restore-" + stamp +
                                                  (attempt > 1 ? "-" + std::to_string(attempt) : "") +
                                                  file.extension().string());
        const auto staged = platform::store::stagedFileOf(target);
        writeSynced(staged, image);
        // link() fails with EEXIST when the name is taken, whereas a rename would replace the file
        // there. Test and creation are one step, so nothing can take the name in between.
        const int linked = ::link(staged.c_str(), target.c_str());
        // errno is saved before the unlink below, which may change it.
        const int failure = linked == 0 ? 0 : errno;
        ::unlink(staged.c_str());
        if (linked == 0)
            return target;
        // Only a taken name is worth another attempt; any other error would come back with the
        // next number too, and the loop would not end.
        if (failure != EEXIST)
            throw std::filesystem::filesystem_error("cannot keep the store aside", target,
                                                    std::error_code(failure, std::generic_category()));
    }
}

// How the history in a settings store's image reads, read as any store is,
// from a private copy of its own; nullopt, with `problem`, when it does not.
std::optional<history::HistoryReading> historyOfImage(const std::string& image, std::string& problem)
{
    const std::string temporary = std::filesystem::temp_directory_path() / "lumitra-backup-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) {
        problem = "there is no room to look into it";
        return std::nullopt;
    }
    const std::filesystem::path look(pattern.data());
    std::optional<history::HistoryReading> reading;
    try {
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before UserDefaults opens it.
        std::ofstream(look / kHistoryStoreName, std::ios::binary) << image;
        history::UserDefaults defaults(look / kHistoryStoreName);
        reading = history::HistoryStore(defaults).reading(problem);
    } catch (const std::exception& error) {
        problem = error.what();
    }
    std::error_code ignored;
    // Runs after a success and after an exception alike, when `defaults` has already gone out of
    // scope. The whole folder goes, with whatever was created beside the copy; a failure to remove
    // it does not change the answer.
    std::filesystem::remove_all(look, ignored);
    return reading;
}

// "2 of its 3 records cannot be decoded (...)": restoring would lose them.
std::string undecodableWords(const history::HistoryReading& reading)
{
    // Meant for a reading with at least one undecodable record. With none decoded, 1 undecodable
    // gives "its one record cannot" and 3 give "none of its 3 records can"; the words "be decoded"
    // follow in both cases.
    const size_t stored = reading.decoded + reading.undecodable;
    const std::string count = reading.decoded == 0 ? (stored == 1 ? "its one record cannot" : "none of its " + std::to_string(stored) + " records can")
                                                   : std::to_string(reading.undecodable) + " of its " + std::to_string(stored) + " records cannot";
    return count + " be decoded (the newest of them at position " + std::to_string(reading.newestUndecodablePosition) +
           ", counted from the newest: " + reading.newestUndecodableProblem + ")";
}

} // namespace

// The names are the keys of the rows in a backup: after a change of name, backups made before it
// would be refused for holding no such store. The history store comes first, and restoreStores()
// takes the data folder from the first entry.
std::vector<StoreFile> storeFilesIn(const std::filesystem::path& dataDirectory)
{
    return {{kHistoryStoreName, &platform::store::KeyValueStore::format(), history::UserDefaults::fileIn(dataDirectory)},
            {"health.sqlite", &platform::health::LocalHealthStore::format(), platform::health::LocalHealthPlatform::fileIn(dataDirectory)}};
}

// Writes the stores into a new backup at `target`. An existing backup there stays as it is until
// the final rename, so a failure before that leaves it whole. A target that would overwrite one of
// the stores is refused before anything is written.
BackupResult backupStores(const std::vector<StoreFile>& stores, const std::filesystem::path& target)
{
    BackupResult result;
    if (const auto overwritten = storeOverwrittenBy(stores, target)) {
        result.error = storeOverwriteMessage(target, *overwritten);
        return result;
    }
    // A backup is a database, written beside its place and renamed there: a
    // device or a pipe would be replaced by it (/dev/null, as root).
    std::error_code ignored;
    if (std::filesystem::exists(target, ignored) && !std::filesystem::is_regular_file(target, ignored)) {
        result.error = target.string() + " is not a file; a backup needs a file of its own";
        return result;
    }
    // A cut backup can leave its partial file behind; it is removed first, as creating the table
    // in it again would fail.
    const auto partial = std::filesystem::path(target.string() + ".partial");
    std::filesystem::remove(partial, ignored);
    try {
        // All images are taken before the partial file is made, so a store that cannot be copied
        // ends the backup before anything is written. They are all held in memory at once until
        // then.
        std::vector<std::string> images;
        for (const auto& store : stores)
            images.push_back(imageOf(store));
        {
            // The scope ends before the rename, so the statement, the transaction and then the
            // database are gone by the time the file gets its final name.
            platform::store::SqliteDatabase file(partial);
            file.execute(kBackupSchema);
            file.execute(("PRAGMA application_id = " + std::to_string(kBackupApplicationId)).c_str());
            file.execute(("PRAGMA user_version = " + std::to_string(kBackupVersion)).c_str());
            // One transaction holds all rows, so the file has either all the stores or none.
            platform::store::SqliteTransaction transaction(file, platform::store::SqliteTransaction::Mode::Write);
            auto insert = file.prepare(
                "INSERT INTO stores (name, application_id, backed_up_at, image) VALUES (?1, ?2, ?3, ?4)");
            for (size_t i = 0; i < stores.size(); ++i) {
                insert.bindText(1, stores[i].name)
                    .bindInteger(2, stores[i].format->applicationId)
                    .bindInteger(3, platform::foundation::microsecondsSince1970(platform::foundation::Clock().now()))
                    .bindBlob(4, images[i]);
                insert.step();
                // A statement that has been stepped must be reset before new values can be bound
                // for the next store.
                insert.reset();
            }
            transaction.commit();
        }
        // The partial file lies in the target's own folder and so on the same file system, where a
        // rename replaces the old backup in one step.
        std::filesystem::rename(partial, target);
    } catch (const std::exception& error) {
        std::filesystem::remove(partial, ignored);
        result.error = error.what();
        return result;
    }
    result.succeeded = true;
    return result;
}

// Tells when a backup was taken and how many history records it holds, without changing it. Only
// the history is looked into, and `readable` is set only when all its records decode; otherwise
// `error` says why.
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
        // The rows are stamped one after another while the backup is written, so their times can
        // differ slightly; the earliest stands for the backup.
        platform::store::SqliteStatement taken(backup.handle, "SELECT backed_up_at FROM stores ORDER BY backed_up_at LIMIT 1");
        if (taken.step())
            summary.takenAt = platform::foundation::instantFromMicroseconds(taken.columnInteger(0));
        platform::store::SqliteStatement row(backup.handle, "SELECT image FROM stores WHERE name = ?1");
        row.bindText(1, kHistoryStoreName);
        if (!row.step()) {
            summary.error = name + " holds no history";
            return summary;
        }
        // The bytes are copied out because a column's blob lasts no longer than its statement, and
        // the history is read after the backup has been closed.
        image = std::string(row.columnBlob(0));
    } catch (const platform::store::SqliteError& error) {
        summary.error = name + " is not a Lumitra backup (" + error.what() + ")";
        return summary;
    }
    std::string problem;
    // No reading means the store could not be read at all; a reading with undecodable records is
    // refused as well, just as restoreStores() refuses it.
    if (const auto reading = historyOfImage(image, problem); !reading) {
        summary.error = "the history in " + name + " cannot be read: " + problem;
    } else if (reading->undecodable > 0) {
        summary.error = "the history in " + name + " cannot be restored: " + undecodableWords(*reading);
    } else {
        summary.records = reading->decoded;
        summary.readable = true;
    }
    return summary;
}

// Replaces the stores with those of the backup, or leaves them with an error that says how far it
// got. `stores` must not be empty, and its files must share one folder, since one lock and one
// switch cover them all.
RestoreResult restoreStores(const std::vector<StoreFile>& stores, const std::filesystem::path& source)
{
    RestoreResult result;
    // Set in advance so that all early returns of the checking phase blame the backup; it is
    // cleared once the checks have passed and errors concern the data folder.
    result.badBackup = true;
    const std::string name = source.string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(source, missing)) {
        result.error = name + " does not exist or is not a file; nothing was restored";
        return result;
    }
    // The checked copies live in memory and outlast the connection to the backup, so what is
    // staged later is exactly what was checked. They are held by pointer because a Connection
    // cannot be moved.
    std::map<std::string, std::unique_ptr<Connection>> copies;
    try {
        Connection backup;
        open(backup, name, SQLITE_OPEN_READONLY);
        std::string problem;
        try {
            // The id is asked first, so a foreign database is not called damaged or new. Versions
            // from 1 up to kBackupVersion pass, and the full check, the slowest, runs last.
            if (static_cast<std::int32_t>(queryInteger(backup.handle, "PRAGMA application_id")) != kBackupApplicationId)
                problem = "it is not a Lumitra backup";
            else if (const auto version = queryInteger(backup.handle, "PRAGMA user_version"); version > kBackupVersion)
                problem = "it is a backup of a newer Lumitra";
            else if (version < 1)
                problem = "it is a backup of no known version (" + std::to_string(version) + ")";
            else if (const auto check = queryText(backup.handle, "PRAGMA integrity_check"); check != "ok")
                problem = "it is damaged (" + check + ")";
        } catch (const platform::store::SqliteError& error) {
            problem = std::string("it is not a Lumitra backup (") + error.what() + ")";
        }
        if (!problem.empty()) {
            result.error = name + " cannot be restored: " + problem + "; nothing was restored";
            return result;
        }
        // All stores are loaded and checked before the first is replaced, so a backup with one bad
        // store changes nothing.
        for (const auto& store : stores) {
            platform::store::SqliteStatement row(backup.handle, "SELECT image FROM stores WHERE name = ?1");
            row.bindText(1, store.name);
            if (!row.step()) {
                result.error = name + " holds no " + store.format->description + "; nothing was restored";
                return result;
            }
            const std::string image(row.columnBlob(0));
            auto copy = std::make_unique<Connection>();
            loadImage(*copy, image);
            problem = problemOfCopy(copy->handle, *store.format);
            // The history replaces the one there: a record it cannot give back would be lost.
            if (problem.empty() && store.name == kHistoryStoreName) {
                if (const auto reading = historyOfImage(image, problem); reading && reading->undecodable > 0)
                    problem = undecodableWords(*reading);
                else if (!reading)
                    problem = "its history cannot be read (" + problem + ")";
            }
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
    // The first store stands for all of them here: the lock, the staged files and the switch
    // belong to its folder.
    const std::filesystem::path folder = stores.front().path.parent_path();
    std::vector<std::filesystem::path> switching;
    try {
        platform::store::makePrivateFolder(folder);
        // Opened and checked like any opening (a damaged store is moved
        // aside here) and copied, all before anything is staged; each
        // opened store is closed again before the folder's lock is taken,
        // as closing takes it too.
        std::vector<std::pair<std::filesystem::path, std::string>> asAtStart;
        for (const auto& store : stores) {
            // Asked before the opening, after which a store that was missing could no longer be
            // told from one that was there; only one that existed is worth keeping.
            const bool existed = platform::store::storeFileExists(store.path);
            auto opened = platform::store::openSqliteStore(store.path, *store.format, platform::store::PageCheck::Always);
            // A store moved aside is already kept under its new name, so that path is reported and
            // no second copy is made.
            if (opened.movedAside)
                result.keptAside.push_back(opened.movedAside->movedTo);
            else if (existed)
                asAtStart.emplace_back(store.path, imageOfOpened(opened.database->handle(),
                                                                 "keeping " + store.path.string() + " aside"));
        }
        // Held from here through the switch, so that the copies kept aside, the staged files and
        // the switch are one undivided step for others who take the lock.
        platform::store::FolderLock lock(folder);
        // The old stores are on the disk under their own names before the first new one is staged,
        // so a full disk stops the restore while nothing has been replaced.
        for (const auto& [file, image] : asAtStart)
            result.keptAside.push_back(keepAside(file, image));
        for (const auto& store : stores) {
            const auto staged = platform::store::stagedFileOf(store.path);
            // A staged file left by an earlier attempt would otherwise be opened and written into
            // instead of a new one.
            std::filesystem::remove(staged);
            platform::store::SqliteDatabase stagedFile(staged);
            platform::store::copySqliteDatabase(copies[store.name]->handle, stagedFile.handle(),
                                                "staging the " + store.format->description);
            // The copy in memory was checked earlier; this reads what actually arrived in the
            // file.
            if (stagedFile.queryText("PRAGMA quick_check") != "ok")
                throw platform::store::SqliteError(SQLITE_CORRUPT, "the staged " + store.format->description + " fails its check");
            // Listed only after the check, so the switch is handed nothing unverified. The staged
            // database is closed at the end of each round, before the switch begins.
            switching.push_back(store.path);
        }
        platform::store::switchStores(folder, switching);
    } catch (const std::exception& error) {
        // A pending switch still needs its staged files, so they are left in place; removing them
        // here would leave the next opening nothing to complete it with.
        if (platform::store::switchIsPending(folder)) {
            result.error = "the restore was cut while switching the stores (" + std::string(error.what()) +
                           "); it is completed the next time the data folder is opened";
        } else {
            for (const auto& store : switching) {
                std::error_code ignored;
                std::filesystem::remove(platform::store::stagedFileOf(store), ignored);
            }
            result.error = std::string("restoring failed: ") + error.what() + "; the stores are as they were";
        }
        return result;
    }
    result.succeeded = true;
    return result;
}

} // namespace lumitra::exchange
