/*
 * Keeps encoded values under text keys in an SQLite store: a plain value sits in its entries row,
 * while a list has a marker row there and one list_items row for each item. Reads and write() go
 * through guarded(), which holds the mutex, lets recovering() replace a damaged store and repeat
 * the operation, and tells of the replacement once the mutex is free. Changes are made through a
 * Batch inside one write transaction. Items can carry a date beside their encoded form, which lets
 * visitItems() select a period by index; itemDates_ says whether the open store supports this.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/foundation/Log.h"
#include "platform/store/StoreValueCodec.h"

#include <sqlite3.h>

#include <limits>

namespace lumitra::platform::store {
namespace {

// The second CHECK ties the value column to the kind: a list's entry has NULL there and its items
// are in list_items. WITHOUT ROWID keeps the rows in primary key order, so a list's items lie
// together by position. The trigger clears the date whenever an item's value is updated, so a new
// date has to be written after the value; an update of the date alone does not fire it.
constexpr const char* kSchema = R"sql(
CREATE TABLE entries (
    key TEXT NOT NULL PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('value', 'list')),
    value BLOB,
    CHECK ((kind = 'value') = (value IS NOT NULL))
) WITHOUT ROWID;
CREATE TABLE list_items (
    key TEXT NOT NULL,
    position INTEGER NOT NULL,
    value BLOB NOT NULL,
    date INTEGER,
    PRIMARY KEY (key, position)
) WITHOUT ROWID;
CREATE INDEX list_items_by_date ON list_items (key, date);
CREATE TRIGGER list_items_date_follows_value AFTER UPDATE OF value ON list_items
BEGIN
    UPDATE list_items SET date = NULL WHERE key = NEW.key AND position = NEW.position;
END;
)sql";

// An item's date (see KeyValueStore) lets a query pick the items of a period
// without decoding the others. Stores made before it get the column once;
// versions that do not know it still read and write the store, their new
// items have no date, and a value they change loses its date (the trigger),
// so a date is never stale: an item without one is always decoded.
constexpr const char* kDateIndex = R"sql(
CREATE INDEX IF NOT EXISTS list_items_by_date ON list_items (key, date);
CREATE TRIGGER IF NOT EXISTS list_items_date_follows_value AFTER UPDATE OF value ON list_items
BEGIN
    UPDATE list_items SET date = NULL WHERE key = NEW.key AND position = NEW.position;
END;
)sql";

// Takes the date from the item's "date" member, in microseconds since 1970. An item without such a
// member, or with one that is not a date, has no date here, and period queries then include it
// whatever the period.
std::optional<std::int64_t> itemDate(const StoreValue& item)
{
    const StoreValue* entry = item.find("date");
    const foundation::Instant* date = entry ? entry->date() : nullptr;
    if (!date)
        return std::nullopt;
    return foundation::microsecondsSince1970(*date);
}

// Looks for the trigger because addItemDates() creates it last, in the same transaction as the
// column and the dates: where it exists, the rest has been done too.
bool hasItemDates(SqliteDatabase& database)
{
    return database.queryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                 "name = 'list_items_date_follows_value'") > 0;
}

bool hasDateColumn(SqliteDatabase& database)
{
    auto columns = database.prepare("SELECT 1 FROM pragma_table_info('list_items') WHERE name = 'date'");
    return columns.step();
}

// Gives a store made before item dates its date column, index and trigger,
// and every item its date, in one write (another process may be doing it
// too). False, and the store is as it was, when it cannot be written (a
// read-only store is still read, without dates).
bool addItemDates(SqliteDatabase& database, const std::filesystem::path& file)
{
    try {
        // Asked before any write transaction, so a store that already has its dates is opened
        // without waiting for the write lock.
        if (hasItemDates(database))
            return true;
        SqliteTransaction transaction(database, SqliteTransaction::Mode::Write);
        // Asked again because another process may have finished the work before this one got the
        // write lock. Nothing has been changed yet, so there is nothing to commit.
        if (hasItemDates(database))
            return true;
        // The column can exist without the trigger, and SQLite refuses to add a column twice.
        if (!hasDateColumn(database))
            database.execute("ALTER TABLE list_items ADD COLUMN date INTEGER");
        // Read first, then written: no row changes under the running read.
        struct Dated {
            std::string key;
            std::int64_t position;
            std::int64_t date;
        };
        std::vector<Dated> dated;
        auto rows = database.prepare("SELECT key, position, value FROM list_items");
        while (rows.step()) {
            // An item that cannot be decoded gets no date, so period reads still come across it
            // and can report it.
            const auto item = StoreValueCodec::decode(rows.columnBlob(2));
            if (const auto date = item ? itemDate(*item) : std::nullopt)
                dated.push_back({std::string(rows.columnText(0)), rows.columnInteger(1), *date});
        }
        auto update = database.prepare("UPDATE list_items SET date = ?3 WHERE key = ?1 AND position = ?2");
        for (const auto& item : dated) {
            update.bindText(1, item.key).bindInteger(2, item.position).bindInteger(3, item.date);
            update.step();
            update.reset();
        }
        database.execute(kDateIndex);
        transaction.commit();
        return true;
    } catch (const SqliteError& error) {
        // Nothing is lost, a period is only read more slowly: the log, not the terminal.
        LUMITRA_INFO("The items of %s cannot be given their dates (%s); periods are read from every item",
                        file.c_str(), error.what());
        return false;
    }
}

// Clears both tables because no foreign key links them. Items left behind would collide on (key,
// position) with a list stored later under the same key.
void removeKey(SqliteDatabase& database, std::string_view key)
{
    database.prepare("DELETE FROM list_items WHERE key = ?1").bindText(1, key).step();
    database.prepare("DELETE FROM entries WHERE key = ?1").bindText(1, key).step();
}

} // namespace

const SqliteStoreFormat& KeyValueStore::format()
{
    static const SqliteStoreFormat value{"settings store", 0x4c554d44 /* "LUMD" */, 1, kSchema};
    return value;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file,
                                                   std::optional<MovedAsideFile>* movedAside, foundation::Clock clock)
{
    auto opened = openSqliteStore(file, format(), PageCheck::WhenItBuysSomething, clock);
    if (movedAside)
        *movedAside = opened.movedAside;
    // Failure here does not fail the opening: the store works on with itemDates_ false, and period
    // reads then walk the whole list.
    const bool dated = addItemDates(*opened.database, file);
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(file, std::move(opened)));
    store->itemDates_ = dated;
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory()
{
    OpenedSqliteStore opened;
    opened.database = openSqliteStoreInMemory(format());
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(":memory:", std::move(opened)));
    // The schema already has the date column and the trigger, so there is nothing to add.
    store->itemDates_ = true;
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file, OpenedSqliteStore opened)
    : file_(std::move(file)), opened_(std::move(opened))
{
}

KeyValueStore::~KeyValueStore() = default;

// The handler hears of replacements made during later operations. One made while opening is
// reported through the movedAside argument of open() instead.
void KeyValueStore::onMovedAside(std::function<void(const MovedAsideFile&)> handler)
{
    std::lock_guard lock(mutex_);
    movedAsideHandler_ = std::move(handler);
}

// Runs the operation and, if the store proves damaged, puts a new one in its place and runs the
// operation again from its beginning. An operation may therefore run twice, on two different
// stores. The second run is outside the try block, so its failure goes straight to guarded(). The
// caller must hold mutex_, since opened_ and itemDates_ can change here.
void KeyValueStore::recovering(const std::function<void(SqliteDatabase&)>& operation,
                               std::optional<MovedAsideFile>& moved) const
{
    // The database can be missing after a replacement that threw, because opened_ was handed over
    // by move. Operations then fail here with an error instead of using a null pointer.
    if (!opened_.database)
        throw SqliteError(SQLITE_CANTOPEN, "the store could not be started again after it was found damaged");
    try {
        operation(*opened_.database);
        return;
    } catch (const SqliteError& failure) {
        // Errors other than damage, such as a locked database, are passed on unchanged. So is
        // damage in a store without a session; openInMemory() fills in only the database.
        if (!isStoreDamage(failure) || !opened_.session)
            throw;
        try {
            opened_ = replaceDamagedSqliteStore(file_, format(), std::move(opened_), failure);
        } catch (const std::filesystem::filesystem_error& error) {
            // Turned into an SqliteError because that is the only type guarded() catches and
            // passes to its failure callback.
            throw SqliteError(SQLITE_CANTOPEN, std::string("the damaged store cannot be moved aside: ") + error.what());
        }
        // itemDates_ describes the store in use, so it is settled anew before the operation is
        // repeated and builds its queries from it.
        itemDates_ = addItemDates(*opened_.database, file_);
        // Recorded before the second run, so that the replacement is reported even if that run
        // fails with an SqliteError.
        moved = opened_.movedAside;
    }
    operation(*opened_.database);
}

// Copies the handler under the lock and calls it after releasing it. The mutex is not recursive,
// so a handler that reads the store or sets another handler would otherwise block forever. Without
// a handler the message goes to the log.
void KeyValueStore::tell(const std::optional<MovedAsideFile>& moved) const
{
    if (!moved)
        return;
    std::function<void(const MovedAsideFile&)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = movedAsideHandler_;
    }
    if (handler)
        handler(*moved);
    else
        LUMITRA_ERROR("%s", describeMovedAside(*moved, format().description).c_str());
}

// Returns true when the operation succeeded, at the first or the second run. Both callbacks run
// with mutex_ held, so neither may call this store's locking methods, and that includes visitors
// and the changes given to write(). An exception that is not an SqliteError passes through to the
// caller, and the lock is released on the way.
bool KeyValueStore::guarded(const std::function<void(SqliteDatabase&)>& operation,
                            const std::function<void(const SqliteError&)>& failed) const
{
    bool done = true;
    std::optional<MovedAsideFile> moved;
    {
        std::lock_guard lock(mutex_);
        try {
            recovering(operation, moved);
        } catch (const SqliteError& failure) {
            failed(failure);
            done = false;
        }
    }
    tell(moved);
    return done;
}

namespace {

void reportReadFailure(std::string_view key, const std::filesystem::path& file, const SqliteError& failure,
                       std::string* error)
{
    // The length is passed along because a string_view need not end in a null character.
    LUMITRA_ERROR("Reading \"%.*s\" from %s failed: %s", static_cast<int>(key.size()), key.data(), file.c_str(),
                  failure.what());
    if (error)
        *error = "reading " + file.string() + " failed: " + failure.what();
}

// The value under `key`, read inside a transaction the caller holds.
std::optional<StoreValue> readValue(SqliteDatabase& database, std::string_view key, const std::filesystem::path& file)
{
    auto entry = database.prepare("SELECT kind, value FROM entries WHERE key = ?1");
    entry.bindText(1, key);
    if (!entry.step())
        return std::nullopt;
    std::string problem;
    // Nothing is returned both for a missing key and for a value that does not decode; only the
    // second is logged.
    if (entry.columnText(0) != "list") {
        auto decoded = StoreValueCodec::decode(entry.columnBlob(1), &problem);
        if (!decoded)
            LUMITRA_ERROR("The value of \"%.*s\" in %s cannot be read (%s); it reads as absent",
                          static_cast<int>(key.size()), key.data(), file.c_str(), problem.c_str());
        return decoded;
    }
    // Unreadable items are dropped and the others close up: with positions 0, 1 and 2 and a bad
    // item at 1, the result has two items. A list entry without rows gives an empty list, which
    // differs from an absent key.
    StoreValue::List items;
    auto rows = database.prepare("SELECT position, value FROM list_items WHERE key = ?1 ORDER BY position");
    rows.bindText(1, key);
    while (rows.step()) {
        auto item = StoreValueCodec::decode(rows.columnBlob(1), &problem);
        if (item)
            items.push_back(std::move(*item));
        else
            LUMITRA_ERROR("Item %lld of \"%.*s\" in %s cannot be read (%s); it is left out",
                          static_cast<long long>(rows.columnInteger(0)), static_cast<int>(key.size()), key.data(),
                          file.c_str(), problem.c_str());
    }
    return StoreValue(std::move(items));
}

} // namespace

// Reads on the batch's own connection and transaction, so it sees the changes made earlier in the
// same batch. KeyValueStore::value() would try to lock the mutex that write() already holds.
std::optional<StoreValue> KeyValueStore::Batch::value(std::string_view key) { return readValue(database_, key, file_); }

std::optional<StoreValue> KeyValueStore::value(std::string_view key, std::string* error) const
{
    std::optional<StoreValue> result;
    guarded(
        [&](SqliteDatabase& database) {
            // One snapshot for the entry and its items: another process may write meanwhile.
            SqliteTransaction transaction(database, SqliteTransaction::Mode::Read);
            result = readValue(database, key, file_);
        },
        [&](const SqliteError& failure) {
            reportReadFailure(key, file_, failure, error);
            result.reset();
        });
    return result;
}

// Wraps the visitor so that it receives decoded values. The wrapper's answer has three forms for
// visitItems(): nothing for an item that cannot be decoded, true to go on and false to stop.
bool KeyValueStore::visitListFromLast(std::string_view key, const std::function<bool(StoreValue&&)>& visit,
                                      std::string* error, std::optional<foundation::Instant> datedFrom,
                                      const std::function<void()>& passedOver) const
{
    return visitEncodedListFromLast(
        key,
        [&](std::string_view encoded, std::string& problem) -> std::optional<bool> {
            auto item = StoreValueCodec::decode(encoded, &problem);
            if (!item)
                return std::nullopt;
            return visit(std::move(*item));
        },
        error, datedFrom, passedOver);
}

bool KeyValueStore::visitEncodedListFromLast(std::string_view key, const EncodedItemVisit& visit, std::string* error,
                                             std::optional<foundation::Instant> datedFrom,
                                             const std::function<void()>& passedOver) const
{
    // The single visitor is passed as a span of one round. Pointing at it is enough, because
    // guarded() runs the operation before it returns.
    return guarded([&](SqliteDatabase& database) { visitItems(database, key, ItemOrder::FromLast, {&visit, 1}, datedFrom, passedOver); },
                   [&](const SqliteError& failure) { reportReadFailure(key, file_, failure, error); });
}

bool KeyValueStore::visitEncodedListFromFirst(std::string_view key, std::span<const EncodedItemVisit> rounds,
                                              std::string* error, std::optional<foundation::Instant> datedFrom) const
{
    return guarded([&](SqliteDatabase& database) { visitItems(database, key, ItemOrder::FromFirst, rounds, datedFrom, {}); },
                   [&](const SqliteError& failure) { reportReadFailure(key, file_, failure, error); });
}

// Walks a list once for each round, all within one read transaction, so the rounds see the same
// items even if another process writes meanwhile. With datedFrom and a dated store, it fetches the
// items dated at or after that instant and those without a date; in a store without dates the
// limit has no effect. Visitors therefore have to check dates themselves. A key that is missing or
// holds a plain value ends the call without a visit or an error.
void KeyValueStore::visitItems(SqliteDatabase& database, std::string_view key, ItemOrder order,
                               std::span<const EncodedItemVisit> rounds,
                               std::optional<foundation::Instant> datedFrom, const std::function<void()>& passedOver) const
{
    SqliteTransaction transaction(database, SqliteTransaction::Mode::Read);
    auto entry = database.prepare("SELECT kind FROM entries WHERE key = ?1");
    entry.bindText(1, key);
    if (!entry.step() || entry.columnText(0) != "list")
        return;
    const bool byDate = datedFrom && itemDates_;
    const bool fromLast = order == ItemOrder::FromLast;
    // A comparison with NULL is not true in SQL, so items without a date need the second half of
    // the union. No row can satisfy both halves, hence UNION ALL brings no duplicates, and the
    // final ORDER BY puts the joined rows back in list order.
    auto rows = database.prepare(
        // Without statistics the planner would walk the whole list in
        // position order rather than sort the period's few items.
        byDate ? (fromLast ? "SELECT position, value FROM list_items INDEXED BY list_items_by_date "
                             "WHERE key = ?1 AND date >= ?2 "
                             "UNION ALL SELECT position, value FROM list_items INDEXED BY list_items_by_date "
                             "WHERE key = ?1 AND date IS NULL ORDER BY position DESC"
                           : "SELECT position, value FROM list_items INDEXED BY list_items_by_date "
                             "WHERE key = ?1 AND date >= ?2 "
                             "UNION ALL SELECT position, value FROM list_items INDEXED BY list_items_by_date "
                             "WHERE key = ?1 AND date IS NULL ORDER BY position ASC")
               : (fromLast ? "SELECT position, value FROM list_items WHERE key = ?1 ORDER BY position DESC"
                           : "SELECT position, value FROM list_items WHERE key = ?1 ORDER BY position ASC"));
    // The second parameter exists only in the dated queries, so it is bound only for them.
    const auto bind = [&] {
        rows.bindText(1, key);
        if (byDate)
            rows.bindInteger(2, foundation::microsecondsSince1970(*datedFrom));
    };
    std::optional<SqliteStatement> skipped;
    if (byDate) {
        // The items passed over between two visited ones: a walk of the
        // primary key over that stretch only (the '+' keeps the date index out).
        if (passedOver && fromLast)
            skipped.emplace(database.handle(), "SELECT count(*) FROM list_items WHERE key = ?1 AND position > ?2 "
                                               "AND position < ?3 AND +date < ?4");
    }
    std::string problem;
    for (size_t round = 0; round < rounds.size(); ++round) {
        bind();
        // The exclusive upper end of the next gap; the maximum lets the first gap reach to the end
        // of the list. Suppose positions 0 to 9, of which 9, 8 and 4 are fetched. Nothing lies
        // above 9, and 8 adjoins 9, so no count is asked there. At 4 the query counts 5, 6 and 7,
        // and passedOver runs three times before 4 is visited. Positions 0 to 3 are not reported,
        // as no fetched item follows them.
        std::int64_t newer = std::numeric_limits<std::int64_t>::max();
        while (rows.step()) {
            const std::int64_t position = rows.columnInteger(0);
            // Neighbouring positions have nothing between them: the usual case,
            // so the count is asked only across a gap.
            if (skipped && position + 1 >= newer) {
                newer = position;
            } else if (skipped) {
                skipped->bindText(1, key).bindInteger(2, position).bindInteger(3, newer);
                skipped->bindInteger(4, foundation::microsecondsSince1970(*datedFrom));
                skipped->step();
                for (auto count = skipped->columnInteger(0); count > 0; --count)
                    passedOver();
                skipped->reset();
                newer = position;
            }
            const auto goOn = rounds[round](rows.columnBlob(1), problem);
            if (!goOn) {
                // Later rounds walk the same rows again, so the message is kept to the first one.
                if (round == 0)
                    LUMITRA_ERROR("Item %lld of \"%.*s\" in %s cannot be read (%s); it is left out",
                                  static_cast<long long>(position), static_cast<int>(key.size()), key.data(),
                                  file_.c_str(), problem.c_str());
                continue;
            }
            // Ends this round only; the next one starts again at the first row after the reset.
            if (!*goOn)
                break;
        }
        rows.reset();
    }
}

// Looks at the entry alone and decodes nothing: an empty list counts as present, and so does a
// value that value() would report as absent. A failed read is logged and answers false.
bool KeyValueStore::contains(std::string_view key) const
{
    bool found = false;
    guarded(
        [&](SqliteDatabase& database) {
            auto entry = database.prepare("SELECT 1 FROM entries WHERE key = ?1");
            entry.bindText(1, key);
            found = entry.step();
        },
        [&](const SqliteError& failure) {
            reportReadFailure(key, file_, failure, nullptr);
            found = false;
        });
    return found;
}

// The position must be free under this key, or the primary key rejects the row. The date column is
// named only when itemDates_ is set, because a store that could not be given its dates may lack
// the column.
void KeyValueStore::Batch::insertItem(std::string_view key, std::int64_t position, std::string_view encoded,
                                      std::optional<std::int64_t> date)
{
    if (!itemDates_) {
        database_.prepare("INSERT INTO list_items (key, position, value) VALUES (?1, ?2, ?3)")
            .bindText(1, key)
            .bindInteger(2, position)
            .bindBlob(3, encoded)
            .step();
        return;
    }
    database_.prepare("INSERT INTO list_items (key, position, value, date) VALUES (?1, ?2, ?3, ?4)")
        .bindText(1, key)
        .bindInteger(2, position)
        .bindBlob(3, encoded)
        .bindInteger(4, date)
        .step();
}

// Replaces whatever the key held, even when the kind changes, by deleting first and inserting
// anew. List items are numbered from 0; an empty list leaves just its marker entry, which keeps
// the key present.
void KeyValueStore::Batch::set(std::string_view key, const StoreValue& value)
{
    removeKey(database_, key);
    if (const StoreValue::List* items = value.list()) {
        database_.prepare("INSERT INTO entries (key, kind, value) VALUES (?1, 'list', NULL)").bindText(1, key).step();
        std::int64_t position = 0;
        for (const auto& item : *items)
            insertItem(key, position++, StoreValueCodec::encode(item), itemDate(item));
        return;
    }
    database_.prepare("INSERT INTO entries (key, kind, value) VALUES (?1, 'value', ?2)")
        .bindText(1, key)
        .bindBlob(2, StoreValueCodec::encode(value))
        .step();
}

void KeyValueStore::Batch::remove(std::string_view key) { removeKey(database_, key); }

void KeyValueStore::Batch::removeAll()
{
    database_.prepare("DELETE FROM list_items").step();
    database_.prepare("DELETE FROM entries").step();
}

void KeyValueStore::Batch::append(std::string_view key, const StoreValue& item)
{
    auto entry = database_.prepare("SELECT kind FROM entries WHERE key = ?1");
    entry.bindText(1, key);
    // A missing key starts a new list. A plain value is not kept as the first item: set() discards
    // it, and the list holds the new item alone.
    if (!entry.step() || entry.columnText(0) != "list") {
        set(key, StoreValue::List{item});
        return;
    }
    // One past the highest position, not the number of items, since removals leave gaps. With
    // items at 0, 1 and 3 the new one goes to 4; the count would give 3, which is taken. For an
    // empty list max() is NULL, and coalesce makes that 0.
    auto last = database_.prepare("SELECT coalesce(max(position) + 1, 0) FROM list_items WHERE key = ?1");
    last.bindText(1, key);
    last.step();
    insertItem(key, last.columnInteger(0), StoreValueCodec::encode(item), itemDate(item));
}

// Returns the stored bytes undecoded and in list order, so items that cannot be read are carried
// along instead of being dropped. Passing them on to setEncodedItems() rewrites a list without
// losing any.
std::optional<std::vector<std::string>> KeyValueStore::Batch::encodedItems(std::string_view key)
{
    auto entry = database_.prepare("SELECT kind FROM entries WHERE key = ?1");
    entry.bindText(1, key);
    if (!entry.step() || entry.columnText(0) != "list")
        return std::nullopt;
    std::vector<std::string> items;
    auto rows = database_.prepare("SELECT value FROM list_items WHERE key = ?1 ORDER BY position");
    rows.bindText(1, key);
    while (rows.step())
        items.emplace_back(rows.columnBlob(0));
    return items;
}

// Stores the bytes as given, numbered from 0, which closes the gaps left by removals. Decoding
// serves only to find the date; bytes that do not decode are kept without one.
void KeyValueStore::Batch::setEncodedItems(std::string_view key, const std::vector<std::string>& items)
{
    removeKey(database_, key);
    database_.prepare("INSERT INTO entries (key, kind, value) VALUES (?1, 'list', NULL)").bindText(1, key).step();
    std::int64_t position = 0;
    for (const auto& item : items) {
        const auto decoded = StoreValueCodec::decode(item);
        insertItem(key, position++, item, decoded ? itemDate(*decoded) : std::nullopt);
    }
}

// Returns one position even if the list holds duplicates, so callers change a single item. An item
// with identical bytes wins over an equal one in another form, even if the latter comes earlier;
// within each pass the lowest position is taken. A search that finds nothing decodes the whole
// list.
std::optional<std::int64_t> KeyValueStore::Batch::findListItem(std::string_view key, const StoreValue& expected)
{
    // The stored bytes first: the codec writes one form for each value.
    auto same = database_.prepare("SELECT position FROM list_items WHERE key = ?1 AND value = ?2 ORDER BY position LIMIT 1");
    same.bindText(1, key).bindBlob(2, StoreValueCodec::encode(expected));
    if (same.step())
        return same.columnInteger(0);
    // An item written in another form still decodes to an equal value.
    auto rows = database_.prepare("SELECT position, value FROM list_items WHERE key = ?1 ORDER BY position");
    rows.bindText(1, key);
    while (rows.step()) {
        const auto item = StoreValueCodec::decode(rows.columnBlob(1));
        if (item && *item == expected)
            return rows.columnInteger(0);
    }
    return std::nullopt;
}

// The item keeps its position, so the order of the list does not change. Without an equal item
// nothing is written and the result is false.
bool KeyValueStore::Batch::replaceListItem(std::string_view key, const StoreValue& expected,
                                           const StoreValue& replacement)
{
    const auto position = findListItem(key, expected);
    if (!position)
        return false;
    database_.prepare("UPDATE list_items SET value = ?3 WHERE key = ?1 AND position = ?2")
        .bindText(1, key)
        .bindInteger(2, *position)
        .bindBlob(3, StoreValueCodec::encode(replacement))
        .step();
    // The trigger has cleared the date; the replacement's own is set after.
    if (itemDates_)
        database_.prepare("UPDATE list_items SET date = ?3 WHERE key = ?1 AND position = ?2")
            .bindText(1, key)
            .bindInteger(2, *position)
            .bindInteger(3, itemDate(replacement))
            .step();
    return true;
}

// The list's entry stays even when its last item goes, so the key then reads as an empty list, not
// as absent.
bool KeyValueStore::Batch::removeListItem(std::string_view key, const StoreValue& expected)
{
    const auto position = findListItem(key, expected);
    if (!position)
        return false;
    // The gap it leaves is harmless: items are read in position order.
    database_.prepare("DELETE FROM list_items WHERE key = ?1 AND position = ?2")
        .bindText(1, key)
        .bindInteger(2, *position)
        .step();
    return true;
}

// Makes all the changes or none, in one transaction. An abandoned batch is not committed and
// returns false with `error` untouched; an SQLite failure fills it in. After damage the callback
// runs a second time with a new Batch, so any effect it has outside the batch must bear repeating.
bool KeyValueStore::write(const std::function<void(Batch&)>& changes, std::string* error)
{
    bool written = false;
    // Found damaged, the changes go to the fresh store that replaces it.
    guarded(
        [&](SqliteDatabase& database) {
            SqliteTransaction transaction(database, SqliteTransaction::Mode::Write);
            // itemDates_ is read inside the operation because a repeated run may face a store with
            // a different answer.
            Batch batch(database, file_, itemDates_);
            changes(batch);
            written = !batch.abandoned_;
            if (written)
                transaction.commit();
        },
        [&](const SqliteError& failure) {
            LUMITRA_ERROR("Writing to %s failed, nothing was changed: %s", file_.c_str(), failure.what());
            if (error)
                *error = "writing to " + file_.string() + " failed: " + failure.what();
            // The commit can throw after this was already set to true.
            written = false;
        });
    return written;
}

// This and the two methods below each use a transaction of their own, so changes that belong
// together should share one write().
bool KeyValueStore::set(std::string_view key, const StoreValue& value)
{
    return write([&](Batch& batch) { batch.set(key, value); });
}

bool KeyValueStore::remove(std::string_view key)
{
    return write([&](Batch& batch) { batch.remove(key); });
}

bool KeyValueStore::append(std::string_view key, const StoreValue& item)
{
    return write([&](Batch& batch) { batch.append(key, item); });
}

} // namespace lumitra::platform::store
