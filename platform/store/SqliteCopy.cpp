/*
 * Copies one open SQLite database over another through the backup interface, retrying on locks
 * until a deadline and turning failure into SqliteError.
 */
#include "platform/store/SqliteCopy.h"

#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <thread>

namespace lumitra::platform::store {

void copySqliteDatabase(sqlite3* from, sqlite3* to, const std::string& what)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw SqliteError(sqlite3_errcode(to), what + ": " + sqlite3_errmsg(to));
    const auto deadline = std::chrono::steady_clock::now() + kSqliteCopyPatience;
    int result = SQLITE_OK;
    // A step of -1 asks for all remaining pages, so success arrives as SQLITE_DONE, which also
    // leaves through the break. A lock outlasting the deadline leaves the same way.
    do {
        result = sqlite3_backup_step(backup, -1);
        if ((result == SQLITE_BUSY || result == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        else if (result != SQLITE_OK)
            break;
    } while (true);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        throw SqliteError(result, what + ": " + sqlite3_errstr(result));
}

} // namespace lumitra::platform::store
