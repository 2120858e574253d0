/*
 * Wraps an SQLite connection, its prepared statements and its transactions, releasing each in its
 * destructor. A caller prepares a statement, binds values, steps through the rows and reads
 * columns; failures on that path are thrown as SqliteError. The connection keeps compiled
 * statements by SQL text, and the lent flag, guarded by keptMutex_, tells whether one can be
 * handed out. Statements and transactions point back to their connection, so they must be
 * destroyed before it.
 */
#include "platform/store/SqliteDatabase.h"
#include "platform/store/PrivateFiles.h"

#include <sqlite3.h>

namespace lumitra::platform::store {
namespace {

[[noreturn]] void raise(sqlite3* database, int result, const std::string& what)
{
    const char* detail = database ? sqlite3_errmsg(database) : sqlite3_errstr(result);
    // The low byte is the primary code: an extended 266 (SQLITE_IOERR_READ) becomes 10
    // (SQLITE_IOERR), so callers can compare with the plain constants.
    throw SqliteError(result & 0xff, what + ": " + detail);
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : database_(database)
{
    const int result = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (result != SQLITE_OK)
        raise(database, result, "preparing a statement");
}

SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement, SqliteDatabase* keeper, Kept* kept)
    : database_(database), statement_(statement), keeper_(keeper), kept_(kept)
{
}

SqliteStatement::~SqliteStatement()
{
    if (!kept_) {
        sqlite3_finalize(statement_);
        return;
    }
    // Cleaning comes before the flag is cleared: once lent is false, another prepare() may hand
    // the statement out, and it must not carry old bindings or an unfinished run.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    std::lock_guard lock(keeper_->keptMutex_);
    kept_->lent = false;
}

void SqliteStatement::check(int result, const char* what)
{
    if (result != SQLITE_OK)
        raise(database_, result, what);
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view need not
    // outlive it.
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "binding a text");
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes)
{
    // A zero-length blob must stay a blob, not become NULL.
    check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "binding a blob");
    return *this;
}

SqliteStatement& SqliteStatement::bindInteger(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, index, value), "binding an integer");
    return *this;
}

SqliteStatement& SqliteStatement::bindInteger(int index, std::optional<std::int64_t> value)
{
    if (value)
        return bindInteger(index, *value);
    check(sqlite3_bind_null(statement_, index), "binding nothing");
    return *this;
}

SqliteStatement& SqliteStatement::bindReal(int index, double value)
{
    check(sqlite3_bind_double(statement_, index, value), "binding a number");
    return *this;
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    raise(database_, result, "running a statement");
}

void SqliteStatement::reset()
{
    // The result is ignored because sqlite3_reset repeats the error of the last step, which step()
    // has already thrown.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::string_view SqliteStatement::columnText(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. NULL gives an empty view, the same as an empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string_view();
}

std::string_view SqliteStatement::columnBlob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string_view();
}

std::int64_t SqliteStatement::columnInteger(int column) const { return sqlite3_column_int64(statement_, column); }
double SqliteStatement::columnReal(int column) const { return sqlite3_column_double(statement_, column); }

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file)
{
    // Making the file first settles its mode before SQLite would create it under the umask.
    if (file != ":memory:")
        makePrivateFile(file);
    const int result = sqlite3_open_v2(file.c_str(), &handle_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // A failed open can still leave a handle. Its message is copied before closing, and the
        // handle is closed here because the destructor does not run when a constructor throws.
        const std::string detail = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(result);
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw SqliteError(result & 0xff, "opening " + file.string() + ": " + detail);
    }
    sqlite3_extended_result_codes(handle_, 0);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    std::lock_guard lock(keptMutex_);
    auto [at, made] = kept_.try_emplace(std::string(sql));
    // The reference and the pointer handed out below stay valid as the map grows, since
    // unordered_map does not move its elements on rehashing.
    SqliteStatement::Kept& kept = at->second;
    if (made) {
        const int result = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &kept.statement, nullptr);
        if (result != SQLITE_OK) {
            // Without the erase, the next call with this text would find an entry holding no
            // statement and lend it out.
            kept_.erase(at);
            raise(handle_, result, "preparing a statement");
        }
    } else if (kept.lent) {
        // With one query still being stepped, a second prepare() of the same text gets a separate
        // statement, finalized on destruction, so neither disturbs the other's rows.
        return SqliteStatement(handle_, sql);
    }
    kept.lent = true;
    return SqliteStatement(handle_, kept.statement, this, &kept);
}

SqliteDatabase::~SqliteDatabase()
{
    // Kept statements go first, because sqlite3_close refuses with SQLITE_BUSY while any statement
    // is unfinalized.
    for (auto& [sql, kept] : kept_)
        sqlite3_finalize(kept.statement);
    const bool closed = sqlite3_close(handle_) == SQLITE_OK;
    if (onClosed_)
        onClosed_(closed);
}

void SqliteDatabase::execute(const char* sql)
{
    char* message = nullptr;
    const int result = sqlite3_exec(handle_, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        std::string detail = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw SqliteError(result & 0xff, detail);
    }
}

std::int64_t SqliteDatabase::queryInteger(const char* sql)
{
    auto statement = prepare(sql);
    // No row gives 0, which a caller cannot tell from a stored 0.
    return statement.step() ? statement.columnInteger(0) : 0;
}

std::string SqliteDatabase::queryText(const char* sql)
{
    auto statement = prepare(sql);
    return statement.step() ? std::string(statement.columnText(0)) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database, Mode mode) : database_(database)
{
    // IMMEDIATE takes the write lock at the start, so a writer that reads first cannot fail later
    // when upgrading its lock.
    database_.execute(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    // Also reached when COMMIT threw, since open_ is cleared only after it succeeds. The result is
    // ignored: a destructor must not throw.
    if (open_)
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    database_.execute("COMMIT");
    open_ = false;
}

} // namespace lumitra::platform::store
