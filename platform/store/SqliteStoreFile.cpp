/*
 * Opens a SQLite store file and vouches for it before handing it out, setting aside a file that
 * cannot be used. Opening and replacing both take the folder's lock and end in openLocked, which
 * begins a session, connects, inspects, moves a bad file away and starts again if needed, then
 * configures the connection and creates the schema on a fresh file. The connection, the session
 * and the file's identity travel together in OpenedSqliteStore, because a later replacement needs
 * all three. The in-memory variant shares only the schema creation.
 */
#include "platform/store/SqliteStoreFile.h"

#include "platform/foundation/Clock.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteSchema.h"
#include "platform/store/StoreSwitch.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumitra::platform::store {
namespace {

// At most one of the two is set. Neither set means an existing store of the right format that can
// be used as it is.
struct Inspection {
    bool fresh = false;
    std::optional<std::string> problem; // set: the file is to be moved aside
};

// Throws SqliteError for failures that are not the file's fault (I/O,
// permissions), which must not lead to moving it.
Inspection inspect(SqliteDatabase& database, const SqliteStoreFormat& format, bool checkPages)
{
    Inspection result;
    try {
        const auto applicationId = static_cast<std::int32_t>(database.queryInteger("PRAGMA application_id"));
        const auto objects = database.queryInteger("SELECT count(*) FROM sqlite_master");
        // No id and no schema objects is what a file just created by connecting looks like. An id
        // of 0 with tables present is somebody's database, so it goes on to the id comparison
        // instead.
        if (applicationId == 0 && objects == 0) {
            result.fresh = true;
            return result;
        }
        if (applicationId != format.applicationId) {
            result.problem = "it is not a Lumitra " + format.description;
            return result;
        }
        const auto version = database.queryInteger("PRAGMA user_version");
        // Older and newer versions are treated alike, since nothing here migrates: with
        // format.version 3, both a 2 and a 4 are reported as a problem.
        if (version != format.version) {
            result.problem = "it is a Lumitra " + format.description + " of unknown version " + std::to_string(version);
            return result;
        }
        if (checkPages) {
            // quick_check answers "ok" when it finds nothing wrong, otherwise a description that
            // goes into the message. It reads through the database, so its cost grows with the
            // file; hence the condition.
            const std::string check = database.queryText("PRAGMA quick_check");
            if (check != "ok") {
                result.problem = "it is damaged (" + check + ")";
                return result;
            }
        }
        if (const auto difference = schemaDifference(database.handle(), format)) {
            result.problem = "its tables are not those of a Lumitra " + format.description + " (" + *difference + ")";
            return result;
        }
    } catch (const SqliteError& error) {
        // Damage can also surface as an exception from one of the queries above: SQLite does not
        // look at a file's content on opening, so a file that is no database fails at the first
        // read.
        if (!isStoreDamage(error))
            throw;
        result.problem = std::string("it is damaged or not a database (") + error.what() + ")";
    }
    return result;
}

std::unique_ptr<SqliteDatabase> connect(const std::filesystem::path& file)
{
    // The timeout is set before the first query, so that inspection too waits for another
    // process's lock instead of failing at once.
    auto database = std::make_unique<SqliteDatabase>(file);
    sqlite3_busy_timeout(database->handle(), static_cast<int>(kSqliteStoreBusyTimeout.count()));
    return database;
}

void configure(SqliteDatabase& database)
{
    // SQLite reports a refused change by returning the mode still in force, not by an error, so
    // the answer has to be compared. WAL mode stays in the file; synchronous belongs to the
    // connection and is set on every opening.
    const std::string mode = database.queryText("PRAGMA journal_mode = WAL");
    if (mode != "wal")
        throw SqliteError(SQLITE_ERROR, "the WAL journal could not be switched on (journal mode " + mode + ")");
    database.execute("PRAGMA synchronous = FULL");
}

void createSchema(SqliteDatabase& database, const SqliteStoreFormat& format)
{
    // The id and version live in the database header and commit together with the tables. A
    // process killed before the commit leaves an empty database, which the next inspect sees as
    // fresh, not as a half-made store.
    SqliteTransaction transaction(database, SqliteTransaction::Mode::Write);
    database.execute(format.schema);
    // Pragmas take no parameters; both values are our own constants.
    database.execute(("PRAGMA application_id = " + std::to_string(format.applicationId)).c_str());
    database.execute(("PRAGMA user_version = " + std::to_string(format.version)).c_str());
    transaction.commit();
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix)
{
    return std::filesystem::path(file.string() + suffix);
}

// rename(2) that fails with EEXIST instead of replacing the target.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Some file systems refuse the flag with EINVAL, and kernels without the call give ENOSYS.
    if (errno == EINVAL || errno == ENOSYS) {
        // The file system cannot rename without replacing: link, then unlink.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
    }
    // errno comes from whichever call failed last; link also reports an existing target as EEXIST,
    // so one test serves both ways.
    if (errno == EEXIST)
        return false;
    throw std::filesystem::filesystem_error("cannot move the file aside", from, to,
                                            std::error_code(errno, std::generic_category()));
}

// Tries dated names until one is free. For "defaults.sqlite" the first is
// "defaults-damaged-2026-12-18-203700.sqlite", the second
// "defaults-damaged-2026-12-18-203700-2.sqlite". The database is renamed first, which claims the
// name for its companions.
std::filesystem::path moveAside(const std::filesystem::path& file, foundation::Instant at)
{
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    const std::string stamp = localStamp(at);
    for (int attempt = 1;; ++attempt) {
        const std::string name =
            stem + "-damaged-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + extension;
        const auto target = file.parent_path() / name;
        std::error_code ignored;
        // A leftover journal under the new name would be paired with the moved database, so such a
        // name is passed over. The database's own name needs no test here, as the rename refuses a
        // taken one.
        if (std::filesystem::exists(withSuffix(target, "-wal"), ignored) ||
            std::filesystem::exists(withSuffix(target, "-shm"), ignored))
            continue;
        if (!renameWithoutReplacing(file, target))
            continue;
        // The journal files belong to the old file; they go with it.
        for (const char* companion : {"-wal", "-shm"}) {
            const auto from = withSuffix(file, companion);
            if (std::filesystem::exists(from, ignored))
                renameWithoutReplacing(from, withSuffix(target, companion));
        }
        return target;
    }
}

} // namespace

std::string localStamp(foundation::Instant at)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(at);
    const std::time_t time = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, so December 2026 is held as 126 and 11. Six
    // numbers of at most 11 characters and three dashes fit the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// A path that cannot be looked up gives zeros, which differ from the identity of an opened file. A
// store deleted meanwhile therefore counts as replaced.
FileIdentity identityOf(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// With the folder's lock held. `knownProblem`: the file was found damaged in use.
OpenedSqliteStore openLocked(const std::filesystem::path& file, const SqliteStoreFormat& format,
                             const std::optional<std::string>& knownProblem, const foundation::Clock& clock,
                             bool alwaysCheck = false)
{
    OpenedSqliteStore opened;
    opened.clock = clock;
    // The session compares the files with the record of an earlier close, so it must look before
    // SQLite can touch them.
    auto session = std::make_shared<StoreSession>(file);
    auto database = connect(file);
    Inspection inspection;
    if (knownProblem)
        inspection.problem = knownProblem;
    else
        inspection = inspect(*database, format, alwaysCheck || session->needsCheck());
    if (inspection.problem) {
        // SQLite must be done with the file and its journal before they change names.
        database.reset();
        MovedAsideFile moved;
        moved.original = file;
        moved.problem = *inspection.problem;
        moved.movedTo = moveAside(file, clock.now());
        opened.movedAside = std::move(moved);
        database = connect(file);
        // Connecting again created a new file at the old path. If it is not fresh, something else
        // put content there, and that is an error instead of a second move.
        inspection = inspect(*database, format, false);
        if (!inspection.fresh)
            throw SqliteError(SQLITE_ERROR, "a fresh " + format.description + " could not be started at " +
                                                file.string());
    }
    // Done after inspection, so that a file which is not ours is not altered, and before
    // createSchema, because the journal mode cannot be changed to WAL inside a transaction.
    configure(*database);
    if (inspection.fresh)
        createSchema(*database, format);
    // Only now, with the schema in place: had a step above thrown, the unclean marks would remain
    // and the next opening would check again.
    session->knownSound();
    // The callback shares ownership, so the session outlives the connection even if the caller
    // drops its own pointer first.
    database->onClosed([session](bool cleanly) { session->closed(cleanly); });
    opened.database = std::move(database);
    opened.session = std::move(session);
    opened.identity = identityOf(file);
    return opened;
}

} // namespace

bool isStoreDamage(const SqliteError& error)
{
    // Codes such as SQLITE_BUSY or SQLITE_IOERR say nothing about the content, so inspect passes
    // them on and the file stays where it is.
    return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB || error.code() == SQLITE_FORMAT;
}

OpenedSqliteStore openSqliteStore(const std::filesystem::path& file, const SqliteStoreFormat& format,
                                  PageCheck pageCheck, foundation::Clock clock)
{
    FolderLock lock(folderOf(file));
    // A cut switch may have left some stores old and others new, so it is settled before this one
    // is inspected.
    finishCutSwitch(folderOf(file));
    return openLocked(file, format, std::nullopt, clock, pageCheck == PageCheck::Always);
}

OpenedSqliteStore replaceDamagedSqliteStore(const std::filesystem::path& file, const SqliteStoreFormat& format,
                                            OpenedSqliteStore damaged, const SqliteError& damage)
{
    // Must precede the closing below, or a clean close could record the damaged file as sound.
    if (damaged.session)
        damaged.session->foundDamaged();
    const FileIdentity identity = damaged.identity;
    const foundation::Clock clock = damaged.clock;
    damaged.database.reset();
    damaged.session.reset();
    // Locked only after closing, since a session's close can take this lock itself. The identity
    // is compared under the lock, so no other opener can swap the file in between.
    FolderLock lock(folderOf(file));
    // Another process that found the damage too may have replaced the file already.
    if (identityOf(file) != identity)
        return openLocked(file, format, std::nullopt, clock);
    return openLocked(file, format, std::string("it is damaged (") + damage.what() + ")", clock);
}

std::unique_ptr<SqliteDatabase> openSqliteStoreInMemory(const SqliteStoreFormat& format)
{
    // No configure here: an in-memory database cannot use the WAL journal, so that call would
    // throw.
    auto database = std::make_unique<SqliteDatabase>(":memory:");
    createSchema(*database, format);
    return database;
}

std::string describeMovedAside(const MovedAsideFile& moved, const std::string& storeDescription)
{
    return "The " + storeDescription + " " + moved.original.string() + " could not be used: " + moved.problem +
           ". It was moved to " + moved.movedTo.string() + " and a fresh " + storeDescription +
           " was started; nothing in the old file was deleted.";
}

} // namespace lumitra::platform::store
