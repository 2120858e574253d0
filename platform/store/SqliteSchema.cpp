/*
 * Compares the tables of an open database with those a store format calls for and describes the
 * first difference found. The expected side comes from running the format's schema in a temporary
 * in-memory database, so both sides are read by the same queries. Only table and column names are
 * compared, not column types or constraints.
 */
#include "platform/store/SqliteSchema.h"

#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <map>

namespace lumitra::platform::store {
namespace {

struct Column {
    bool required = false; // part of the key, or NOT NULL without a default
};

// Each table's columns by name.
using Tables = std::map<std::string, std::map<std::string, Column>>;

Tables tablesOf(sqlite3* database)
{
    Tables tables;
    SqliteStatement names(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    // Indexing alone creates the entry, so a table is listed before its columns are read.
    while (names.step())
        tables[std::string(names.columnText(0))];
    for (auto& [table, columns] : tables) {
        // pk is the column's place in the primary key, counted from 1, or 0 outside it. A NOT NULL
        // column with a default therefore yields 0 and may be absent.
        SqliteStatement info(database, "SELECT name, pk > 0 OR (\"notnull\" AND dflt_value IS NULL) FROM pragma_table_info(?1)");
        info.bindText(1, table);
        while (info.step())
            columns[std::string(info.columnText(0))] = {info.columnInteger(1) != 0};
    }
    return tables;
}

} // namespace

std::optional<std::string> schemaDifference(sqlite3* database, const SqliteStoreFormat& format)
{
    SqliteDatabase expected(":memory:");
    expected.execute(format.schema);
    const Tables wanted = tablesOf(expected.handle());
    const Tables found = tablesOf(database);
    for (const auto& [table, columns] : wanted) {
        const auto at = found.find(table);
        if (at == found.end())
            return "table " + table + " missing";
        // A column that may be empty may be missing too: opening adds the
        // columns that later versions brought.
        for (const auto& [name, column] : columns)
            if (column.required && !at->second.contains(name))
                return "table " + table + " lacks the column " + name;
        // Unlike a missing column, an unknown one counts as a difference even when it may be
        // empty.
        for (const auto& [name, column] : at->second)
            if (!columns.contains(name))
                return "table " + table + " has an unknown column " + name;
    }
    for (const auto& [table, columns] : found)
        if (!wanted.contains(table))
            return "an unknown table " + table;
    return std::nullopt;
}

} // namespace lumitra::platform::store
