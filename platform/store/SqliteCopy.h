#pragma once

#include <chrono>
#include <string>

struct sqlite3;

namespace lumitra::platform::store {

// How long a copy waits while another connection holds a lock.
inline constexpr std::chrono::seconds kSqliteCopyPatience{10};

// Copies the whole database `from` into `to` with SQLite's online backup,
// in one transaction of `to`, waiting while another connection holds a lock.
// Throws SqliteError, its message starting with `what`.
void copySqliteDatabase(sqlite3* from, sqlite3* to, const std::string& what);

} // namespace lumitra::platform::store
