#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace lumitra::platform::store {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // The primary SQLite result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
    int code() const { return code_; }

private:
    int code_;
};

// One prepared statement. Values go in only through bind, never into the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1.
    SqliteStatement& bindText(int index, std::string_view text);
    SqliteStatement& bindBlob(int index, std::string_view bytes);
    SqliteStatement& bindInteger(int index, std::int64_t value);
    // The integer, or NULL when there is none.
    SqliteStatement& bindInteger(int index, std::optional<std::int64_t> value);
    SqliteStatement& bindReal(int index, double value);

    // True while there is a row; false when done. Throws SqliteError.
    bool step();
    void reset();

    // Columns count from 0; valid until the next step.
    std::string_view columnText(int column) const;
    std::string_view columnBlob(int column) const;
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;

private:
    friend class SqliteDatabase;
    struct Kept;
    // One of the statements its database keeps: reset and handed back when done.
    SqliteStatement(sqlite3* database, sqlite3_stmt* statement, class SqliteDatabase* keeper, Kept* kept);
    void check(int result, const char* what);

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    class SqliteDatabase* keeper_ = nullptr;
    Kept* kept_ = nullptr;
};

// One connection. Every failure is a SqliteError.
struct SqliteStatement::Kept {
    sqlite3_stmt* statement = nullptr;
    bool lent = false;
};

class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema, pragmas).
    void execute(const char* sql);
    // Each text is compiled once per connection and kept: compiling costs
    // far more than running these short statements. The same text while its
    // statement is still in use gets one of its own.
    SqliteStatement prepare(std::string_view sql);
    // The first column of the first row of a statement without parameters.
    std::int64_t queryInteger(const char* sql);
    std::string queryText(const char* sql);

    sqlite3* handle() const { return handle_; }

    // Called once the connection is closed, with whether it closed cleanly.
    void onClosed(std::function<void(bool cleanly)> handler) { onClosed_ = std::move(handler); }

private:
    friend class SqliteStatement;

    sqlite3* handle_ = nullptr;
    std::function<void(bool)> onClosed_;
    std::mutex keptMutex_;
    std::unordered_map<std::string, SqliteStatement::Kept> kept_;
};

// BEGIN IMMEDIATE (writers wait for one another under the busy timeout) or a
// plain read transaction; rolled back unless committed.
class SqliteTransaction {
public:
    enum class Mode { Read, Write };
    SqliteTransaction(SqliteDatabase& database, Mode mode);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDatabase& database_;
    bool open_ = true;
};

} // namespace lumitra::platform::store
