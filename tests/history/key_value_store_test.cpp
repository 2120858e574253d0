/*
 * Tests the stored-value codec, the key-value store on SQLite and the UserDefaults layer above it,
 * from the bytes upwards. Values go in through the store's own calls and are read back after a
 * reopen or through a second connection, so the checks rest on what reached the file. Damage and
 * foreign writers are played by raw SQL or by rewriting bytes, which has to happen while the store
 * is closed or through a connection of its own. The fixture gives each test its own directory and
 * a clock, and tests that go through several cases in one directory empty it or continue from the
 * state the last case left.
 */
#include "history/UserDefaults.h"
#include "platform/foundation/CapturingLogSink.h"
#include "platform/foundation/Clock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreValueCodec.h"
#include "testing/TemporaryDataDirectory.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace lumitra::history {
namespace {

using testing::TemporaryDataDirectory;
using testing::TestDefaults;

// The last six digits, 345678, are the part below a second, so a codec that kept whole
// milliseconds would bring back a different instant.
const platform::foundation::Instant kSomeInstant = platform::foundation::instantFromMicroseconds(1710889512345678); // 2024-03-19, with microseconds

// The name is the trace label and, in EveryKindSurvivesAReopen, also the key the value is stored
// under, so two entries must not share a name.
struct NamedValue {
    const char* name;
    platform::store::StoreValue value;
};

// Shared by the codec test and the reopen test, so a kind added here is checked both as bytes and
// through the database file.
std::vector<NamedValue> everyKind()
{
    // The text with a zero byte is given its length, 6, because a plain literal would end at that
    // byte: a, zero, b, space and the two bytes of the accented letter.
    return {
        {"double", platform::store::StoreValue(72.25)},
        {"float", platform::store::StoreValue(96.5f)},
        {"float that is no exact double", platform::store::StoreValue(0.1f)},
        {"true", platform::store::StoreValue(true)},
        {"false", platform::store::StoreValue(false)},
        {"text", platform::store::StoreValue("user@example.com")},
        {"empty text", platform::store::StoreValue("")},
        {"text with zero byte and UTF-8", platform::store::StoreValue(std::string("a\0b \xc3\xa9", 6))},
        {"date to the microsecond", platform::store::StoreValue(kSomeInstant)},
        {"date before 1970", platform::store::StoreValue(platform::foundation::instantFromMicroseconds(-86400123456))},
        {"empty list", platform::store::StoreValue(platform::store::StoreValue::List{})},
        {"empty dictionary", platform::store::StoreValue(platform::store::StoreValue::Dictionary{})},
        {"record", platform::store::StoreValue(platform::store::StoreValue::Dictionary{{"hr", 72.0},
                                                    {"spo2", 0.0},
                                                    {"date", kSomeInstant},
                                                    {"labels", platform::store::StoreValue::List{true, false, false}}})},
        {"mixed list", platform::store::StoreValue(platform::store::StoreValue::List{1.5, 2.5f, "x", false, platform::store::StoreValue::List{platform::store::StoreValue::List{}}})},
    };
}

// The kind is compared apart from the value, so a failure shows whether a float came back as a
// double or the contents themselves changed.
TEST(StoreValueCodecTest, EveryKindRoundTripsWithItsKind)
{
    for (const auto& [name, value] : everyKind()) {
        SCOPED_TRACE(name);
        const auto decoded = platform::store::StoreValueCodec::decode(platform::store::StoreValueCodec::encode(value));
        // Stops here when decoding failed, since the next lines dereference the optional.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->kind(), value.kind());
        EXPECT_EQ(*decoded, value);
    }
}

TEST(StoreValueCodecTest, DamagedBytesAreRefusedWithAReason)
{
    // A hundred lists, each holding one item, around a single boolean. The nesting is complete and
    // the counts are right, which leaves the depth as the reason to refuse it.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "l\x01";
    deep += "b\x01";
    // The bytes are std::string because some cases contain zero bytes: the double cut short passes
    // its length, 4, to keep the three zeros after its tag. The literal "s\x05" "ab" is split
    // because the hex escape would otherwise swallow the letters a and b.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"unknown tag", "x"},
        {"double cut short", std::string("d\x00\x00\x00", 4)},
        {"boolean neither 0 nor 1", "b\x02"},
        {"list count beyond the bytes", "l\x7f"},
        {"text length beyond the bytes", "s\x05" "ab"},
        {"count that never ends", std::string("l") + std::string(12, '\xff')},
        {"dictionary key twice", std::string("m\x02\x01k") + "b\x01" + "\x01k" + "b\x00"},
        {"bytes after the value", std::string("b\x01", 2) + "junk"},
        {"nested too deeply", deep},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string problem;
        // The decoder must both give nothing and fill in a reason. The wording is left open; only
        // an empty reason fails the test.
        EXPECT_FALSE(platform::store::StoreValueCodec::decode(bytes, &problem));
        EXPECT_FALSE(problem.empty());
    }
}

// Each test runs on a fresh fixture, so no file carries over between tests. Stores are locals of
// the test body and are therefore closed before the fixture's members are destroyed.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Can be called several times on the one file: after a reset it plays a restart, and beside a
    // living store it plays a second process. The clock is passed at this point, so a test that
    // fixes it must do so before opening.
    std::unique_ptr<platform::store::KeyValueStore> open(std::optional<platform::store::MovedAsideFile>* movedAside = nullptr)
    {
        return platform::store::KeyValueStore::open(directory.defaultsFile(), movedAside, clock);
    }
    // What dates the files moved aside; the system's clock unless a test fixes it.
    platform::foundation::Clock clock;

    TemporaryDataDirectory directory;
};

TEST_F(KeyValueStoreTest, EveryKindSurvivesAReopen)
{
    const auto values = everyKind();
    {
        // The inner scope closes this store before the next one opens, so the values below are
        // read from the file by a store that never saw them being set.
        auto store = open();
        for (const auto& [name, value] : values)
            ASSERT_TRUE(store->set(name, value));
    }
    auto store = open();
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        const auto read = store->value(name);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->kind(), value.kind());
        EXPECT_EQ(*read, value);
    }
}

// Goes through the states a key can be in when something is appended: absent, already a list, and
// holding a value that is no list.
TEST_F(KeyValueStoreTest, AppendExtendsAListAndReplacesAnythingElse)
{
    auto store = open();
    ASSERT_TRUE(store->append("absent", 1.0));
    EXPECT_EQ(store->value("absent"), platform::store::StoreValue(platform::store::StoreValue::List{1.0}));

    ASSERT_TRUE(store->set("list", platform::store::StoreValue::List{1.0, 2.0}));
    ASSERT_TRUE(store->append("list", "three"));
    EXPECT_EQ(store->value("list"), platform::store::StoreValue(platform::store::StoreValue::List{1.0, 2.0, "three"}));

    ASSERT_TRUE(store->set("text", "not a list"));
    // The text is not kept as a first item: the list that replaces it holds just the appended
    // value.
    ASSERT_TRUE(store->append("text", true));
    EXPECT_EQ(store->value("text"), platform::store::StoreValue(platform::store::StoreValue::List{true}));

    // Replacing a long list by a shorter one leaves none of the old items behind.
    ASSERT_TRUE(store->set("list", platform::store::StoreValue::List{9.0}));
    ASSERT_TRUE(store->append("list", 10.0));
    EXPECT_EQ(store->value("list"), platform::store::StoreValue(platform::store::StoreValue::List{9.0, 10.0}));
    // The reverse change, from a list to a plain value: reading must give 5.0 and not the two
    // items that were stored under the key.
    ASSERT_TRUE(store->set("list", 5.0));
    EXPECT_EQ(store->value("list"), platform::store::StoreValue(5.0));
}

TEST_F(KeyValueStoreTest, RemoveLeavesTheKeyAbsent)
{
    auto store = open();
    ASSERT_TRUE(store->set("list", platform::store::StoreValue::List{1.0}));
    ASSERT_TRUE(store->set("flag", true));
    ASSERT_TRUE(store->remove("list"));
    // Removing a key that was never set counts as success, so callers need not look first.
    ASSERT_TRUE(store->remove("never there"));
    EXPECT_FALSE(store->contains("list"));
    EXPECT_FALSE(store->value("list"));
    EXPECT_TRUE(store->contains("flag"));
    // Appending after the removal starts a new list. Had the old item merely been hidden, 1.0
    // would turn up again in front of 2.0.
    ASSERT_TRUE(store->append("list", 2.0));
    EXPECT_EQ(store->value("list"), platform::store::StoreValue(platform::store::StoreValue::List{2.0}));
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql)
{
    auto store = open();
    // Holds a quote that would end an SQL string, a parameter name, a wildcard and a zero byte.
    // The length 7 keeps the part of "nul\0key" behind the zero byte.
    const std::string keys[] = {"'; DROP TABLE entries; --", "a\"b", "?1", "%", std::string("nul\0key", 7), ""};
    // Every key is written before the first is read, and each value is made from its key, so two
    // keys that ran together would show as a wrong value.
    for (const auto& key : keys)
        ASSERT_TRUE(store->set(key, key + "!"));
    for (const auto& key : keys)
        EXPECT_EQ(store->value(key), platform::store::StoreValue(key + "!")) << key;
    // This key would exist if "nul\0key" had been cut at its zero byte on the way into the
    // database.
    EXPECT_FALSE(store->contains("nul"));
}

// The callback throws after it has already changed and removed the key. write() must undo both
// steps, turn the exception into false and log the failure once.
TEST_F(KeyValueStoreTest, AFailedBatchChangesNothing)
{
    auto store = open();
    ASSERT_TRUE(store->set("kept", 1.0));
    platform::foundation::CapturingLogSink* sink = nullptr;
    auto capture = std::make_shared<platform::foundation::CapturingLogSink>();
    // The raw pointer stays valid after the route is reset, because `capture` keeps the sink alive
    // to the end of the test.
    sink = capture.get();
    auto route = std::make_unique<platform::foundation::LogRoute>(capture, platform::foundation::LogLevel::Info);
    EXPECT_FALSE(store->write([](platform::store::KeyValueStore::Batch& batch) {
        batch.set("kept", 2.0);
        batch.remove("kept");
        throw platform::store::SqliteError(1, "disk on fire");
    }));
    route.reset();
    EXPECT_EQ(store->value("kept"), platform::store::StoreValue(1.0));
    EXPECT_EQ(sink->countPrefix("Writing to "), 1u);
}

TEST_F(KeyValueStoreTest, AnUnreadableListItemIsLeftOutAndLogged)
{
    {
        auto store = open();
        ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{1.0, 2.0, 3.0}));
    }
    {
        platform::store::SqliteDatabase database(directory.defaultsFile());
        // Positions count from 0, so this hits the second item, 2.0. The store is closed at this
        // point and the bytes are changed beneath it.
        database.execute("UPDATE list_items SET value = x'ff' WHERE position = 1");
    }
    auto capture = std::make_shared<platform::foundation::CapturingLogSink>();
    auto route = std::make_unique<platform::foundation::LogRoute>(capture, platform::foundation::LogLevel::Info);
    auto store = open();
    EXPECT_EQ(store->value("values"), platform::store::StoreValue(platform::store::StoreValue::List{1.0, 3.0}));
    platform::store::StoreValue::List visited;
    EXPECT_TRUE(store->visitListFromLast("values", [&](platform::store::StoreValue&& item) {
        visited.push_back(std::move(item));
        return true;
    }));
    EXPECT_EQ(visited, (platform::store::StoreValue::List{3.0, 1.0})); // the same items, the last first
    route.reset();
    // Two lines, because the list is read twice: once by value() and once by the visit. Each
    // reading reports the item it leaves out.
    EXPECT_EQ(capture->countPrefix("Item 1 of \"values\""), 2u);
}

// The numbers of the list's items visited from `from` on, the last first: an
// item's "n", or the item itself when it is a number.
std::vector<double> visitedFrom(const platform::store::KeyValueStore& store, platform::foundation::Instant from)
{
    std::vector<double> numbers;
    // Items come last first, and `from` passes over those whose stored date is earlier. An item
    // with no stored date is still visited, since nothing shows that it is too old.
    EXPECT_TRUE(store.visitListFromLast(
        "values",
        [&](platform::store::StoreValue&& item) {
            // A dated item is a dictionary, so its "n" is found; the bare 3.0 has none and is
            // taken as the number itself. A -1 in the result would mean an item with no number at
            // all.
            const platform::store::StoreValue* n = item.find("n");
            numbers.push_back((n ? n->number() : item.number()).value_or(-1));
            return true;
        },
        nullptr, from));
    return numbers;
}

// Runs in three steps on one file: tables without item dates are made by hand, the store opens
// them and adds the dates, then raw SQL writes as a program unaware of dates would. What must hold
// throughout is that a missing date costs an extra visit, whereas a wrong one would hide an item.
TEST_F(KeyValueStoreTest, AStoreFromBeforeItemDatesGetsThemOnceAndWritersThatKnowNothingOfThemStayCorrect)
{
    const platform::foundation::Instant old = platform::foundation::instantFromSeconds(1000000);
    const platform::foundation::Instant recent = platform::foundation::instantFromSeconds(2000000);
    const auto dated = [](double n, platform::foundation::Instant date) { return platform::store::StoreValue(platform::store::StoreValue::Dictionary{{"n", n}, {"date", date}}); };
    // Names just the three columns of the earlier table, so after the upgrade the row it adds
    // carries no item date.
    const auto insert = [](platform::store::SqliteDatabase& database, std::int64_t position, const platform::store::StoreValue& item) {
        database.prepare("INSERT INTO list_items (key, position, value) VALUES ('values', ?1, ?2)")
            .bindInteger(1, position)
            .bindBlob(2, platform::store::StoreValueCodec::encode(item))
            .step();
    };
    {
        // The store as the version before item dates made it.
        platform::store::SqliteDatabase database(directory.defaultsFile());
        database.execute(R"sql(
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
                PRIMARY KEY (key, position)
            ) WITHOUT ROWID;
            PRAGMA application_id = 1280658756;
            PRAGMA user_version = 1;
            INSERT INTO entries (key, kind, value) VALUES ('values', 'list', NULL);
        )sql");
        insert(database, 0, dated(1, old));
        insert(database, 1, dated(2, recent));
        insert(database, 2, platform::store::StoreValue(3.0)); // no date at all
    }
    {
        std::optional<platform::store::MovedAsideFile> moved;
        auto store = open(&moved);
        // The earlier layout is brought up to date in place; it must not be taken for an unusable
        // file and moved aside.
        EXPECT_FALSE(moved);
        // Going backwards, 3 has no date and is visited, 2 is recent, and 1 is old and skipped.
        EXPECT_EQ(visitedFrom(*store, recent), (std::vector<double>{3, 2})); // the old item is passed over
        EXPECT_EQ(visitedFrom(*store, old), (std::vector<double>{3, 2, 1}));
        // Gets position 3 and, as the store itself writes it, its date too. That is why the old
        // item 4 is skipped in the next visit.
        ASSERT_TRUE(store->append("values", dated(4, old)));
        EXPECT_EQ(visitedFrom(*store, recent), (std::vector<double>{3, 2}));
    }
    {
        // A version that knows nothing of dates adds an item and changes the old one to a recent date.
        platform::store::SqliteDatabase database(directory.defaultsFile());
        // Position 4 comes right after the item appended above. Reusing position 3 would break the
        // table's primary key.
        insert(database, 4, dated(5, old));
        // Item 0 was stored with the old date and now holds a recent one. Had the old date stayed
        // beside the new value, a visit from `recent` would miss it.
        database.prepare("UPDATE list_items SET value = ?1 WHERE key = 'values' AND position = 0")
            .bindBlob(1, platform::store::StoreValueCodec::encode(dated(6, recent)))
            .step();
    }
    auto store = open();
    // Both are visited: neither has a date any more that could pass them over wrongly.
    EXPECT_EQ(visitedFrom(*store, recent), (std::vector<double>{5, 3, 2, 6}));
    // A full read takes no account of dates: all five items are there, in the order of their
    // positions.
    EXPECT_EQ(store->value("values"),
              platform::store::StoreValue(platform::store::StoreValue::List{dated(6, recent), dated(2, recent), 3.0, dated(4, old), dated(5, old)}));
}

TEST_F(KeyValueStoreTest, AVisitGoesFromTheLastItemUntilItIsStopped)
{
    auto store = open();
    ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{1.0, 2.0}));
    ASSERT_TRUE(store->append("values", 3.0));
    ASSERT_TRUE(store->set("text", "not a list"));
    // stopAfter is the number of items after which the visitor asks to stop; 10 is more than the
    // list holds, so those cases run to the end.
    struct Case {
        const char* key;
        std::size_t stopAfter;
        platform::store::StoreValue::List expected;
    };
    for (const auto& c : {Case{"values", 10, {3.0, 2.0, 1.0}}, Case{"values", 2, {3.0, 2.0}},
                          Case{"text", 10, {}}, Case{"absent", 10, {}}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stopAfter));
        platform::store::StoreValue::List visited;
        // Gives true for a visit that was stopped, for a key that holds text and for an absent
        // key; the last two simply visit nothing.
        EXPECT_TRUE(store->visitListFromLast(c.key, [&](platform::store::StoreValue&& item) {
            visited.push_back(std::move(item));
            // With stopAfter 2, the visit goes on after 3.0 (1 < 2) and stops after 2.0 (2 < 2 is
            // false), so 1.0 is never handed over.
            return visited.size() < c.stopAfter;
        }));
        EXPECT_EQ(visited, c.expected);
    }
}

// A reader that goes over a list more than once (the FHIR export) sees the
// same items each round, in order, even when another process appends
// meanwhile.
TEST_F(KeyValueStoreTest, AVisitFromTheFirstItemGivesEveryRoundTheSameSnapshot)
{
    auto store = open();
    ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{1.0, 2.0, 3.0}));
    // A second store on the same file takes the part of the other process.
    auto other = open();
    // Sized before the visitors are made: each of them keeps a reference to its own round, which
    // growing the vector would leave dangling.
    std::vector<platform::store::StoreValue::List> rounds(2);
    bool appended = false;
    std::vector<platform::store::KeyValueStore::EncodedItemVisit> visits;
    for (auto& round : rounds)
        visits.push_back([&](std::string_view encoded, std::string&) -> std::optional<bool> {
            round.push_back(*platform::store::StoreValueCodec::decode(encoded));
            // The append happens once, at the very first item of the first round, while the visit
            // is still reading. The flag keeps later items and the second round from appending
            // again.
            if (!appended) {
                EXPECT_TRUE(other->append("values", 4.0));
                appended = true;
            }
            return true;
        });
    // Both rounds run inside this one call and so share a snapshot: neither may see the 4.0 that
    // is already in the file by then.
    ASSERT_TRUE(store->visitEncodedListFromFirst("values", visits));
    for (auto& round : rounds) {
        EXPECT_EQ(round, (platform::store::StoreValue::List{1.0, 2.0, 3.0}));
        round.clear();
    }
    // A new call takes a new snapshot, which includes 4.0. Just the first visitor is passed, and
    // its round was emptied above so that the items do not add up.
    ASSERT_TRUE(store->visitEncodedListFromFirst("values", {visits.data(), 1}));
    EXPECT_EQ(rounds[0], (platform::store::StoreValue::List{1.0, 2.0, 3.0, 4.0}));
}

// Each stored item's position and bytes, as a second process would see them.
std::vector<std::pair<std::int64_t, std::string>> rawItems(const std::filesystem::path& file)
{
    std::vector<std::pair<std::int64_t, std::string>> items;
    platform::store::SqliteDatabase database(file);
    auto rows = database.prepare("SELECT position, value FROM list_items WHERE key = 'values' ORDER BY position");
    // The bytes are copied into a string of their own, because SQLite keeps a column's blob only
    // until the next step.
    while (rows.step())
        items.emplace_back(rows.columnInteger(0), std::string(rows.columnBlob(1)));
    return items;
}

TEST_F(KeyValueStoreTest, ListItemEditsTouchOnlyTheItemTheyFind)
{
    auto store = open();
    // Position 3, the item 3.0, is made undecodable right after this. It is therefore missing from
    // every expected list below although its row remains.
    ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{1.0, 2.0, 2.0, 3.0, 4.0}));
    platform::store::SqliteDatabase(directory.defaultsFile()).execute("UPDATE list_items SET value = x'ff' WHERE position = 3");
    struct Case {
        const char* name;
        std::function<bool(platform::store::KeyValueStore::Batch&)> edit;
        bool found;
        platform::store::StoreValue::List after;
    };
    // The cases run in this order on one store, and each expected list builds on the edit before
    // it. Moving or inserting a case changes the lists after it.
    const std::vector<Case> cases = {
        {"replace the first of two equal items",
         [](platform::store::KeyValueStore::Batch& batch) { return batch.replaceListItem("values", 2.0, 20.0); }, true,
         {1.0, 20.0, 2.0, 4.0}},
        {"remove", [](platform::store::KeyValueStore::Batch& batch) { return batch.removeListItem("values", 1.0); }, true,
         {20.0, 2.0, 4.0}},
        {"an item that is not there", [](platform::store::KeyValueStore::Batch& batch) { return batch.removeListItem("values", 7.0); },
         false, {20.0, 2.0, 4.0}},
        {"a value of another kind is another item",
         [](platform::store::KeyValueStore::Batch& batch) { return batch.replaceListItem("values", 2.0f, 5.0); }, false,
         {20.0, 2.0, 4.0}},
        {"a key without a list", [](platform::store::KeyValueStore::Batch& batch) { return batch.removeListItem("other", 2.0); },
         false, {20.0, 2.0, 4.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        // An edit that finds nothing is still a successful write; whether the item was found comes
        // back through the batch call alone.
        EXPECT_TRUE(store->write([&](platform::store::KeyValueStore::Batch& batch) { found = c.edit(batch); }));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(store->value("values"), platform::store::StoreValue(c.after));
    }
    // the item that cannot be decoded is still there, where it was
    const auto items = rawItems(directory.defaultsFile());
    // Five items less the one removed. Positions are not closed up after a removal: the rows left
    // are 1, 2, 3 and 4, so the undecodable item at position 3 is at index 2.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2], std::make_pair(std::int64_t{3}, std::string("\xff")));
}

TEST_F(KeyValueStoreTest, AnAbandonedBatchKeepsNothing)
{
    auto store = open();
    ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{1.0, 2.0}));
    // The removal and the new key come before abandon(), so both have to be undone. As with a
    // batch that throws, write() gives false.
    EXPECT_FALSE(store->write([](platform::store::KeyValueStore::Batch& batch) {
        batch.removeListItem("values", 1.0);
        batch.set("email", "a@example.com");
        batch.abandon();
    }));
    EXPECT_EQ(store->value("values"), platform::store::StoreValue(platform::store::StoreValue::List{1.0, 2.0}));
    EXPECT_FALSE(store->contains("email"));
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    // Replaces whatever the file held. The stream is a temporary, so the bytes are written out and
    // the file closed before the next statement opens it.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files that are not a usable store of ours, each made in its own way.
struct UnusableFile {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work from
    // the path alone.
    void (*make)(const std::filesystem::path& file);
    // The beginning of the expected reason. The test compares with starts_with, so more detail may
    // follow it.
    const char* problem;
};

const UnusableFile kUnusableFiles[] = {
    {"text", [](const std::filesystem::path& file) { writeFile(file, std::string(5000, 'x')); },
     "it is damaged or not a database"},
    {"another program's database",
     [](const std::filesystem::path& file) {
         platform::store::SqliteDatabase database(file);
         database.execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')");
     },
     "it is not a Lumitra settings store"},
    {"a store of a later version",
     [](const std::filesystem::path& file) {
         // The store is a temporary and closes at the end of this statement, before the raw
         // connection changes its version.
         platform::store::KeyValueStore::open(file)->set("values", platform::store::StoreValue::List{1.0});
         platform::store::SqliteDatabase(file).execute("PRAGMA user_version = 7");
     },
     "it is a Lumitra settings store of unknown version 7"},
    {"the right id, version and table names with other columns",
     [](const std::filesystem::path& file) {
         // Identifier, version and table names all fit, so just a look at the columns can tell
         // that the store's statements would not work here.
         platform::store::SqliteDatabase(file).execute(
             "CREATE TABLE entries (name TEXT); CREATE TABLE list_items (what TEXT);"
             "PRAGMA application_id = 1280658756; PRAGMA user_version = 1;");
     },
     "its tables are not those of a Lumitra settings store (table entries lacks the column key)"},
    {"a store with damaged pages",
     [](const std::filesystem::path& file) {
         {
             auto store = platform::store::KeyValueStore::open(file);
             platform::store::StoreValue::List items(2000, platform::store::StoreValue(""));
             // 2000 items of 40 characters are 80,000 bytes, well beyond the 12,288 bytes the
             // damage below needs.
             for (size_t i = 0; i < items.size(); ++i)
                 items[i] = platform::store::StoreValue(std::string(40, static_cast<char>('a' + i % 26)));
             store->set("values", items);
         }
         // Moves the contents of the write-ahead log into the main file and empties the log.
         // Otherwise intact pages in the log could stand in for the ones overwritten below.
         platform::store::SqliteDatabase(file).execute("PRAGMA wal_checkpoint(TRUNCATE)");
         std::string bytes = readFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // The first 4096 bytes, which include SQLite's header, stay as they are, so the file
         // still looks like a database and the damage lies in the pages behind it.
         for (size_t i = 4096; i < 3 * 4096; ++i)
             bytes[i] = static_cast<char>(i * 7);
         writeFile(file, bytes);
     },
     "it is damaged"},
};

TEST_F(KeyValueStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarted)
{
    clock = platform::foundation::Clock::fixedAt(platform::foundation::instantFromSeconds(1714558953)); // 2024-05-01
    for (const auto& unusable : kUnusableFiles) {
        SCOPED_TRACE(unusable.name);
        const auto file = directory.defaultsFile();
        unusable.make(file);
        // Not every case leaves this file behind; remove() treats a missing one as no error.
        std::filesystem::remove(std::filesystem::path(file.string() + "-shm"));
        // Taken before the store is opened, to show below that moving the file aside changes none
        // of its bytes.
        const std::string before = readFile(file);

        std::optional<platform::store::MovedAsideFile> moved;
        auto store = open(&moved);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->original, file);
        EXPECT_TRUE(moved->problem.starts_with(unusable.problem)) << moved->problem;
        // The last digit of the day is left open, so this accepts a name dated from the 1st to the
        // 9th of May.
        EXPECT_TRUE(moved->movedTo.filename().string().starts_with("defaults-damaged-2024-05-0"))
            << moved->movedTo;
        EXPECT_EQ(moved->movedTo.extension(), ".sqlite");
        EXPECT_EQ(readFile(moved->movedTo), before);

        // Two of the cases stored "values" in the file now moved aside; the fresh store must not
        // have taken them over.
        EXPECT_FALSE(store->contains("values"));
        ASSERT_TRUE(store->set("values", platform::store::StoreValue::List{2.0}));
        store.reset();
        std::optional<platform::store::MovedAsideFile> again;
        // Opening again must find the fresh store usable. A second move here would mean that the
        // store does not accept its own new file.
        EXPECT_EQ(open(&again)->value("values"), platform::store::StoreValue(platform::store::StoreValue::List{2.0}));
        EXPECT_FALSE(again);
        // Clears the store and its SQLite companions for the next case. The files moved aside stay
        // in the directory.
        std::filesystem::remove(file);
        std::filesystem::remove(std::filesystem::path(file.string() + "-wal"));
        std::filesystem::remove(std::filesystem::path(file.string() + "-shm"));
    }
}

// A store closed cleanly, then damaged behind its back with its size and
// modification time kept, so that only a check of its pages can tell.
void makeQuietlyDamagedStore(const std::filesystem::path& file)
{
    {
        // Closing at the end of this scope makes the record of a clean close, which the page-check
        // test asserts before each case.
        auto store = platform::store::KeyValueStore::open(file);
        platform::store::StoreValue::List items(2000, platform::store::StoreValue(""));
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = platform::store::StoreValue(std::string(40, static_cast<char>('a' + i % 26)));
        store->set("values", items);
    }
    // Read after the store has closed and put back as the last step, because rewriting the file
    // sets a new time.
    const auto modified = std::filesystem::last_write_time(file);
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes in place, so the size stays as it was.
    for (size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(file, bytes);
    std::filesystem::last_write_time(file, modified);
}

// The file has damaged pages in every case, so being moved aside is the sign that the pages were
// checked, and staying in place the sign that they were not.
TEST_F(KeyValueStoreTest, PagesAreCheckedOnOpeningWhenTheLastSessionDidNotCloseCleanlyOrTheVersionChanged)
{
    const auto file = directory.defaultsFile();
    const auto record = std::filesystem::path(file.string() + "-closed");
    // The two marks have names of one pattern; what sets them apart is that the test holds a lock
    // on the second while the store opens.
    const std::filesystem::path unclean = file.string() + "-open-999999999-0";
    const std::filesystem::path live = file.string() + "-open-999999999-1";
    const struct {
        const char* name;
        std::function<void()> after;
        bool checked;
    } cases[] = {
        {"closed cleanly", [] {}, false},
        {"another session still open", [&] { writeFile(live, ""); }, false},
        {"a session killed", [&] { writeFile(unclean, ""); }, true},
        {"closed by another version",
         [&] {
             // Puts another version in front of the recorded one. The record must contain "lumitra
             // " for this: without it, find() gives npos and replace() throws.
             std::string text = readFile(record);
             text.replace(text.find("lumitra "), 8, "lumitra 0.0.0-old ");
             writeFile(record, text);
         },
         true},
        {"no record of a clean close", [&] { std::filesystem::remove(record); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeQuietlyDamagedStore(file);
        ASSERT_TRUE(std::filesystem::exists(record));
        c.after();
        std::optional<int> heldMark;
        if (std::filesystem::exists(live)) {
            // The lock plays a session that is still running. It belongs to this descriptor, so
            // the store sees it as held even though both are in one process, and it must last
            // until the store has been opened and closed.
            heldMark = ::open(live.c_str(), O_RDONLY);
            ::flock(*heldMark, LOCK_EX);
        }
        std::optional<platform::store::MovedAsideFile> moved;
        auto store = open(&moved);
        EXPECT_EQ(moved.has_value(), c.checked);
        if (c.checked) {
            EXPECT_FALSE(std::filesystem::exists(unclean)) << "an unclean mark is forgotten once checked";
        }
        store.reset();
        if (heldMark)
            ::close(*heldMark);
        // Marks and close records would decide the outcome of the next case, so the directory is
        // emptied completely.
        for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(KeyValueStoreTest, DamageFoundInUseIsHandledAsOnOpening)
{
    const auto file = directory.defaultsFile();
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "a write" : "a read");
        makeQuietlyDamagedStore(file);
        const std::string before = readFile(file);
        std::optional<platform::store::MovedAsideFile> moved;
        auto store = open(&moved);
        // Shows that opening did not notice the damage, so the observer registered next can hear
        // only of damage met in use.
        ASSERT_FALSE(moved) << "closed cleanly: not checked on opening";
        std::vector<platform::store::MovedAsideFile> told;
        store->onMovedAside([&](const platform::store::MovedAsideFile& aside) { told.push_back(aside); });

        // A write succeeds because it ends up in the fresh store, while a read finds nothing, as
        // the list went away with the damaged file.
        if (writing)
            EXPECT_TRUE(store->append("values", platform::store::StoreValue(2.0)));
        else
            EXPECT_FALSE(store->value("values"));

        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].problem.starts_with("it is damaged")) << told[0].problem;
        EXPECT_EQ(readFile(told[0].movedTo), before);
        // the fresh store in its place holds what was written after the damage, and only that
        store.reset();
        auto reopened = open(&moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(reopened->value("values"),
                  writing ? std::optional<platform::store::StoreValue>(platform::store::StoreValue::List{2.0}) : std::nullopt);
        // Closed first, so that the store does not write its closing files into the directory
        // after it was emptied.
        reopened.reset();
        for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(KeyValueStoreTest, MovingAsideNeverReplacesAnEarlierMovedFile)
{
    // With the time standing still, the three moved files cannot differ by their date; their names
    // have to be told apart in some other way.
    clock = platform::foundation::Clock::fixedAt(platform::foundation::instantFromSeconds(1714558953));
    std::vector<std::filesystem::path> movedTo;
    for (int round = 0; round < 3; ++round) {
        // Overwrites the fresh store that the round before left. The round's number in the text
        // later shows which file ended up under which name.
        writeFile(directory.defaultsFile(), "garbage " + std::to_string(round) + std::string(2000, '#'));
        std::optional<platform::store::MovedAsideFile> moved;
        open(&moved);
        ASSERT_TRUE(moved);
        movedTo.push_back(moved->movedTo);
    }
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(readFile(movedTo[round]).starts_with("garbage " + std::to_string(round))) << movedTo[round];
    EXPECT_NE(movedTo[0], movedTo[1]);
    EXPECT_NE(movedTo[1], movedTo[2]);
}

TEST_F(KeyValueStoreTest, TheOwnerIsToldWhereTheOldFileIs)
{
    writeFile(directory.defaultsFile(), std::string(3000, 'z'));
    std::vector<platform::store::MovedAsideFile> told;
    auto capture = std::make_shared<platform::foundation::CapturingLogSink>();
    auto route = std::make_unique<platform::foundation::LogRoute>(capture, platform::foundation::LogLevel::Info);

    // The callback is passed to openIn because the move happens during opening, before there is an
    // object to register an observer with.
    const auto defaults =
        UserDefaults::openIn(directory.path(), [&](const platform::store::MovedAsideFile& moved) { told.push_back(moved); });
    defaults->setBool(true, "pleaseNoteShown");

    route.reset();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].original, directory.defaultsFile());
    EXPECT_TRUE(told[0].movedTo.filename().string().starts_with("defaults-damaged-")) << told[0].movedTo;
    EXPECT_EQ(capture->countPrefix("The settings store " + directory.defaultsFile().string() + " could not be used"),
              1u);
    EXPECT_TRUE(defaults->hasValueForKey("pleaseNoteShown"));
}

TEST_F(KeyValueStoreTest, AFolderThatCannotHoldTheStoreChangesNothingAndDoesNotCrash)
{
    // A folder where the store file should be: neither usable nor to be moved.
    std::filesystem::create_directory(directory.defaultsFile());
    auto capture = std::make_shared<platform::foundation::CapturingLogSink>();
    auto route = std::make_unique<platform::foundation::LogRoute>(capture, platform::foundation::LogLevel::Info);
    // Construction must succeed even though there is no store behind the object; reads then behave
    // as if each key were absent.
    UserDefaults defaults(directory.defaultsFile());
    defaults.setFloat(1.0f, "last_spo2");
    EXPECT_EQ(defaults.floatForKey("last_spo2"), 0.0f);
    EXPECT_FALSE(defaults.arrayForKey("values"));
    route.reset();
    // One line for the failed opening, although a write and two reads have been tried since.
    EXPECT_EQ(capture->countPrefix("The settings store " + directory.defaultsFile().string() + " cannot be opened"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(directory.defaultsFile()));
    // and every write says that it failed, and why
    std::string error;
    EXPECT_FALSE(defaults.addObject(platform::store::StoreValue(1.0), "values", &error));
    EXPECT_NE(error.find(directory.defaultsFile().string() + " cannot be opened"), std::string::npos) << error;
    // Emptied so that the check below sees the reason given by the read and not the one left from
    // the write.
    error.clear();
    EXPECT_FALSE(defaults.valueForKey("values", &error));
    EXPECT_FALSE(error.empty());
}

TEST(UserDefaultsTest, ValuesOfTheWrongKindReadAsAbsent)
{
    TestDefaults stored;
    UserDefaults& defaults = *stored;
    // Each key gets a kind that its usual reader does not expect: text for a list, a list for a
    // float, a float for text. The double is the exception, as it converts.
    defaults.setObject(platform::store::StoreValue("text"), "values");
    defaults.setObject(platform::store::StoreValue::List{1.0}, "last_spo2");
    defaults.setObject(platform::store::StoreValue(97.0), "last_heartrate");
    defaults.setObject(platform::store::StoreValue(1.5f), "email");

    EXPECT_FALSE(defaults.arrayForKey("values"));
    EXPECT_EQ(defaults.floatForKey("last_spo2"), 0.0f);
    EXPECT_EQ(defaults.floatForKey("last_heartrate"), 97.0f); // a double is still a number
    EXPECT_EQ(defaults.floatForKey("values"), 0.0f);
    EXPECT_FALSE(defaults.stringForKey("email"));
    EXPECT_EQ(defaults.stringForKey("values"), "text");
    // Presence does not depend on the kind: the key holds a list and counts as set, though
    // floatForKey gives 0 for it.
    EXPECT_TRUE(defaults.hasValueForKey("last_spo2"));
    EXPECT_FALSE(defaults.hasValueForKey("absent"));
}

// What another pane shows learns of every write that reached the disk, and
// of nothing else.
TEST(UserDefaultsTest, WriteObserversHearOfWritesThatReachedTheDisk)
{
    TestDefaults stored;
    UserDefaults& defaults = *stored;
    int heard = 0;
    const int token = defaults.addWriteObserver([&heard] { ++heard; });
    defaults.setFloat(97.0f, "last_spo2");
    defaults.addObject(platform::store::StoreValue(72.0), "values");
    defaults.removeObjectForKey("last_spo2");
    // One call for each of the three writes: the set, the append and the removal.
    EXPECT_EQ(heard, 3);
    EXPECT_FALSE(defaults.writeTogether([](platform::store::KeyValueStore::Batch& batch) {
        batch.set("kept", 2.0);
        throw platform::store::SqliteError(1, "disk on fire");
    }));
    EXPECT_EQ(heard, 3) << "a failed write is no change";
    // From here on the counter must stay at 3 even though the write that follows succeeds.
    defaults.removeWriteObserver(token);
    defaults.setFloat(96.0f, "last_spo2");
    EXPECT_EQ(heard, 3);

    // A store that never opened writes nothing, and says so to nobody.
    TemporaryDataDirectory directory;
    std::filesystem::create_directory(directory.defaultsFile());
    UserDefaults unopened(directory.defaultsFile());
    // Adds to the same counter, so a call from the store that could not open would show as 4.
    unopened.addWriteObserver([&heard] { ++heard; });
    unopened.setFloat(1.0f, "last_spo2");
    EXPECT_EQ(heard, 3);
}

TEST(UserDefaultsTest, InMemoryDefaultsStartEmptyAndTouchNoFile)
{
    TestDefaults onDisk;
    // Gives the file a value that the in-memory defaults would find if they read the data
    // directory.
    onDisk->setObject(platform::store::StoreValue("kept"), "email");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto defaults = UserDefaults::inMemory();
        EXPECT_FALSE(defaults->hasValueForKey("email"));
        EXPECT_FALSE(defaults->hasValueForKey("values")); // nothing from the round before
        EXPECT_FALSE(defaults->hasValueForKey("last_spo2"));
        defaults->addObject(platform::store::StoreValue(72.0), "values");
        defaults->addObject(platform::store::StoreValue(73.0), "values");
        defaults->setFloat(97.0f, "last_spo2");
        EXPECT_EQ(defaults->arrayForKey("values"), (platform::store::StoreValue::List{72.0, 73.0}));
        EXPECT_TRUE(defaults->clear());
        EXPECT_FALSE(defaults->hasValueForKey("values"));
    }
    onDisk.restart();
    // The file in the data directory never saw the in-memory writes.
    EXPECT_EQ(onDisk->stringForKey("email"), "kept");
    // "values" was written in memory only, so finding it here would mean that those writes had
    // reached the file.
    EXPECT_FALSE(onDisk->hasValueForKey("values"));
}

} // namespace
} // namespace lumitra::history
