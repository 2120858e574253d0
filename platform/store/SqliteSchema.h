#pragma once

#include "platform/store/SqliteStoreFile.h"

#include <optional>
#include <string>

struct sqlite3;

namespace lumitra::platform::store {

// How a database's tables differ from those its format makes: a table
// missing or unknown, or a table whose columns (by name and key) are not the
// format's. Nothing when they are the same. Compared with a fresh copy of the
// format's own schema, so the format is written once. Throws SqliteError when
// the database cannot be read.
std::optional<std::string> schemaDifference(sqlite3* database, const SqliteStoreFormat& format);

} // namespace lumitra::platform::store
