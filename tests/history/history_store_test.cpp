/*
 * Checks the stored list of measurements through HistoryStore, the calendar its periods count by,
 * and the migration of an older list of texts. Tests write through the store, or past it through
 * the defaults or SQL, and then read back decoded records or raw items. Edits find a record by its
 * content in the list as it is stored at that moment, so records added by other writers survive.
 * Migration reads the legacy key, appends to the same list, puts entries it could not read under a
 * third key and removes the legacy one.
 */
#include "history/DeviceCalendar.h"
#include "history/HistoryStore.h"
#include "history/LegacyHistoryMigration.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/CapturingLogSink.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

using testing::fixedTimeAndPlace;
using testing::heartratesOf;
using testing::localInstant;
using testing::measurementRecord;
using testing::storedRecords;
using testing::TestDefaults;

constexpr const char* kBerlin = "Europe/Berlin";
const platform::foundation::DeviceLocale kUsInBerlin{"en_US", kBerlin};

// The index must lie within 0 to kLabelCount - 1, as it is used unchecked. flagsWith(2) gives
// false, false, true and then false to the end.
platform::store::StoreValue::List flagsWith(int index)
{
    platform::store::StoreValue::List flags(kLabelCount, platform::store::StoreValue(false));
    flags[static_cast<size_t>(index)] = platform::store::StoreValue(true);
    return flags;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    HistoryStore history() const { return HistoryStore(*defaults); }
    // The items under "values" as they are stored, undecoded.
    platform::store::StoreValue::List storedItems() const
    {
        return defaults->arrayForKey(HistoryKey::kValues).value_or(platform::store::StoreValue::List{});
    }
    // A record stored as a later version, or another program, might have written it.
    void appendStored(platform::store::StoreValue::Dictionary entries) const
    {
        defaults->addObject(platform::store::StoreValue(std::move(entries)), HistoryKey::kValues);
    }

    TestDefaults defaults;
};

TEST_F(HistoryStoreTest, AppendingStoresTheRecordAsGiven)
{
    const platform::foundation::Instant date = platform::foundation::instantFromMicroseconds(1710889512345678);
    const struct {
        const char* name;
        MeasurementRecord record;
        platform::store::StoreValue::List storedLabels;
    } cases[] = {
        {"no labels: seven false flags", measurementRecord(72.4, 97.6, date), platform::store::StoreValue::List(7, platform::store::StoreValue(false))},
        {"heart rate only", measurementRecord(65.0, 0.0, date), platform::store::StoreValue::List(7, platform::store::StoreValue(false))},
        {"SpO2 only", measurementRecord(0.0, 98.0, date, {2}), flagsWith(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(history().append(c.record));
        defaults.restart();
        EXPECT_EQ(storedRecords(*defaults).back(), c.record);
        // Compares the raw dictionary, since decoding could hide a difference: a value of 0.0 is
        // still written, and a record without labels gets seven false flags.
        const platform::store::StoreValue stored = storedItems().back();
        EXPECT_EQ(stored, platform::store::StoreValue(platform::store::StoreValue::Dictionary{
                              {"date", date}, {"hr", c.record.heartrate}, {"labels", c.storedLabels}, {"spo2", c.record.spo2}}));
    }
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), (std::vector<double>{72.4, 65.0, 0.0}));
}

TEST_F(HistoryStoreTest, AValuesKeyWithoutAListReadsAsNoHistoryAndIsReplacedByTheNextAppend)
{
    std::string problem;
    // The expected side is a list, so this also proves that the optional holds one: a missing key
    // is an empty history, while a store that cannot be read gives no list at all.
    EXPECT_EQ(history().records(problem), std::vector<MeasurementRecord>{});
    defaults->setObject(platform::store::StoreValue("not a list"), HistoryKey::kValues);
    EXPECT_EQ(history().records(problem), std::vector<MeasurementRecord>{});
    EXPECT_TRUE(history().recordsWith(-1, -1, platform::foundation::TimeAndPlace{}).empty());
    // Append does not fail on the text stored under the key; it starts a new list, and the text is
    // gone.
    history().append(measurementRecord(70, 96, platform::foundation::Instant{}));
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), std::vector<double>{70});
}

TEST_F(HistoryStoreTest, ReplaceAllReplacesTheWholeList)
{
    history().append(measurementRecord(1, 1, platform::foundation::Instant{}));
    history().append(measurementRecord(2, 2, platform::foundation::Instant{}));
    std::vector<MeasurementRecord> edited = storedRecords(*defaults);
    edited.erase(edited.begin());
    edited[0].labels[6] = true;
    history().replaceAll(edited);
    defaults.restart();
    EXPECT_EQ(storedRecords(*defaults), edited);
}

// These share one date and SpO2, so the heart rate alone tells them apart, and two calls with the
// same number give equal records.
MeasurementRecord numbered(double heartrate) { return measurementRecord(heartrate, 97, platform::foundation::Instant{}); }

TEST_F(HistoryStoreTest, EditsKeepRecordsAddedElsewhereSinceTheyWereRead)
{
    history().append(numbered(1));
    history().append(numbered(2));
    const std::vector<MeasurementRecord> read = storedRecords(*defaults);
    // Another process appends after this one read the list.
    UserDefaults(defaults.file()).addObject(platform::store::StoreValue(platform::store::StoreValue::Dictionary{{"hr", 3.0}}), HistoryKey::kValues);

    EXPECT_EQ(history().relabel(read[0], MeasurementLabels{false, true}), HistoryEdit::Done);
    // The copy in read is stale by now. Writing it back without 2 would have lost 3, which the
    // copy never held.
    EXPECT_EQ(history().remove({read[1]}), HistoryEdit::Done);
    defaults.restart();
    const auto values = storedRecords(*defaults);
    EXPECT_EQ(heartratesOf(values), (std::vector<double>{1, 3}));
    EXPECT_TRUE(values[0].hasLabel(1));
}

TEST_F(HistoryStoreTest, AnEditOfARecordChangedElsewhereChangesNothing)
{
    history().append(numbered(1));
    history().append(numbered(2));
    const std::vector<MeasurementRecord> read = storedRecords(*defaults);
    EXPECT_EQ(history().remove({read[1]}), HistoryEdit::Done);
    // the second removal finds its record gone, so the first is kept too
    EXPECT_EQ(history().remove({read[0], read[1]}), HistoryEdit::Missing);
    EXPECT_EQ(history().relabel(read[1], MeasurementLabels{true}), HistoryEdit::Missing);
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), std::vector<double>{1});
    // two equal records given remove two
    history().append(numbered(1));
    history().append(numbered(1));
    // Three equal records are stored now. Equal arguments are counted, not folded into one, so two
    // go and one stays.
    EXPECT_EQ(history().remove({read[0], read[0]}), HistoryEdit::Done);
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), std::vector<double>{1});
}

TEST_F(HistoryStoreTest, ARecordThatCannotBeDecodedSurvivesEditsOfTheOthers)
{
    for (double heartrate : {1.0, 2.0, 3.0})
        history().append(numbered(heartrate));
    // Positions count from 0, so this spoils record 2 with bytes that do not decode. It is done in
    // SQL, past the store's own encoding.
    platform::store::SqliteDatabase(defaults.file()).execute("UPDATE list_items SET value = x'00ff' WHERE position = 1");
    const auto read = storedRecords(*defaults);
    // Decoded reads leave the spoiled item out, so read[1] is record 3 at position 2. An edit that
    // took the index for a position would hit the wrong item.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(history().relabel(read[1], MeasurementLabels{true}), HistoryEdit::Done);
    EXPECT_EQ(history().remove({read[0]}), HistoryEdit::Done);
    history().append(numbered(4));
    platform::store::SqliteDatabase database(defaults.file());
    auto rows = database.prepare("SELECT position, hex(value) FROM list_items ORDER BY position");
    std::vector<std::pair<std::int64_t, std::string>> items;
    while (rows.step())
        items.emplace_back(rows.columnInteger(0), std::string(rows.columnText(1)));
    ASSERT_EQ(items.size(), 3u);
    // Removing position 0 did not renumber the rest: the item is still at 1, with its bytes
    // unchanged.
    EXPECT_EQ(items[0], std::make_pair(std::int64_t{1}, std::string("00FF")));
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), (std::vector<double>{3, 4}));
    EXPECT_TRUE(storedRecords(*defaults)[0].hasLabel(0));
}

TEST_F(HistoryStoreTest, RelabellingKeepsWhatTheRecordHoldsBesideItsLabels)
{
    const platform::foundation::Instant date = platform::foundation::instantFromMicroseconds(1710889512345678);
    const platform::store::StoreValue note("taken after the stairs");
    // Writing a decoded MeasurementRecord back whole could lose the note, the float kind or the
    // text date, or add an SpO2 of 0. Only the labels entry may change, and it is written in full:
    // the short list {true} becomes seven flags with flag 1 alone set.
    const struct {
        const char* name;
        platform::store::StoreValue::Dictionary stored;
        platform::store::StoreValue::Dictionary relabelled;
    } cases[] = {
        {"an entry of a later version",
         {{"date", date}, {"hr", 72.0}, {"labels", platform::store::StoreValue::List(7, platform::store::StoreValue(false))}, {"note", note}, {"spo2", 97.0}},
         {{"date", date}, {"hr", 72.0}, {"labels", flagsWith(1)}, {"note", note}, {"spo2", 97.0}}},
        {"a float heart rate and no SpO2",
         {{"date", date}, {"hr", 72.5f}, {"labels", platform::store::StoreValue::List(7, platform::store::StoreValue(false))}},
         {{"date", date}, {"hr", 72.5f}, {"labels", flagsWith(1)}}},
        {"a short flag list and a date that is text",
         {{"date", "yesterday"}, {"hr", 60.0}, {"labels", platform::store::StoreValue::List{true}}, {"spo2", 95.0}},
         {{"date", "yesterday"}, {"hr", 60.0}, {"labels", flagsWith(1)}, {"spo2", 95.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history().replaceAll({});
        appendStored(c.stored);
        history().append(numbered(1));
        const auto read = storedRecords(*defaults);
        ASSERT_EQ(read.size(), 2u);
        MeasurementLabels labels{};
        labels[1] = true;
        EXPECT_EQ(history().relabel(read[0], labels), HistoryEdit::Done);
        EXPECT_EQ(storedItems(), (platform::store::StoreValue::List{platform::store::StoreValue(c.relabelled), storedItems()[1]}));
        // relabelled tells, without the store, what a reread will give. It must agree with what
        // relabel wrote, so that a caller can update its own copy and find the record again with
        // it.
        EXPECT_EQ(storedRecords(*defaults)[0], HistoryStore::relabelled(read[0], labels));
        // Found again by what it now holds, and removed.
        EXPECT_EQ(history().remove({storedRecords(*defaults)[0]}), HistoryEdit::Done);
        EXPECT_EQ(heartratesOf(storedRecords(*defaults)), std::vector<double>{1});
    }
}

TEST_F(HistoryStoreTest, AnItemThatIsNoRecordTakesNoLabelsAndIsKept)
{
    defaults->setObject(platform::store::StoreValue(platform::store::StoreValue::List{platform::store::StoreValue("not a record")}),
                                                   HistoryKey::kValues);
    const auto read = storedRecords(*defaults);
    // Unlike bytes that do not decode, a readable value of the wrong kind counts as a record, here
    // one without a date, so reads have an entry for it.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].date);
    MeasurementLabels labels{};
    labels[2] = true;
    EXPECT_FALSE(HistoryStore::relabelled(read[0], labels).hasLabel(2));
    // The item was found, so the answer is Done although nothing could be changed; Missing would
    // say that the record had gone.
    EXPECT_EQ(history().relabel(read[0], labels), HistoryEdit::Done);
    EXPECT_EQ(storedItems(), platform::store::StoreValue::List{platform::store::StoreValue("not a record")});
}

TEST_F(HistoryStoreTest, InsertingPlacesRecordsBetweenTheStoredOnesAndKeepsUndecodableItems)
{
    for (double heartrate : {1.0, 2.0})
        history().append(numbered(heartrate));
    platform::store::SqliteDatabase(defaults.file()).execute("UPDATE list_items SET value = x'00ff' WHERE position = 1");
    // One entry per stored item, with nullopt for one that does not decode, so that positions
    // still count the item.
    std::vector<std::optional<MeasurementRecord>> seen;
    std::string problem;
    ASSERT_TRUE(history().insert(
        [&](const std::vector<std::optional<MeasurementRecord>>& stored) {
            seen = stored;
            // Positions refer to the list before the insertion and do not shift as others go in:
            // 10 goes ahead of 1, 11 ahead of the spoiled item at index 1, and 12 at the end. The
            // result is 10, 1, 11, 00FF, 12.
            return std::vector<HistoryInsertion>{{0, numbered(10)}, {1, numbered(11)}, {2, numbered(12)}};
        },
        problem))
        << problem;
    EXPECT_EQ(seen, (std::vector<std::optional<MeasurementRecord>>{numbered(1), std::nullopt}));
    platform::store::SqliteDatabase database(defaults.file());
    auto rows = database.prepare("SELECT hex(value) FROM list_items ORDER BY position");
    std::vector<std::string> items;
    while (rows.step())
        items.emplace_back(rows.columnText(0));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3], "00FF");
    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), (std::vector<double>{10, 1, 11, 12}));
}

TEST_F(HistoryStoreTest, AStoreThatCannotBeUsedIsSaidNotReadAsEmpty)
{
    // A directory at the file's path cannot be opened as a database. It is made before anything is
    // stored, as create_directory would throw on an existing file.
    std::filesystem::create_directory(defaults.file());
    defaults.restart();
    std::string problem;
    EXPECT_FALSE(history().records(problem));
    EXPECT_NE(problem.find(defaults.file().string()), std::string::npos) << problem;
    problem.clear();
    EXPECT_FALSE(history().append(numbered(70), &problem));
    EXPECT_FALSE(problem.empty());
    // Failed, not Missing: the caller must not take an unusable store for a record that has gone.
    EXPECT_EQ(history().remove({numbered(70)}, &problem), HistoryEdit::Failed);
    EXPECT_FALSE(history().insert([](const auto&) { return std::vector<HistoryInsertion>{{0, numbered(1)}}; }, problem));
}

TEST_F(HistoryStoreTest, PeriodsCountCalendarDaysInTheUsersTimeZone)
{
    // At 00:05 a week is today and the six calendar days before it.
    const platform::foundation::TimeAndPlace fixed = fixedTimeAndPlace(localInstant(kBerlin, 2024, 3, 20, 0, 5), kUsInBerlin);
    // Counted back from 20 March: 14 March is 6 days ago, the last day in a week; 20 February is
    // 29, the last in 30 days; 21 December 2023 is 90, just outside 90 days. The date two days
    // ahead of now falls in all the periods.
    const struct {
        const char* name;
        platform::foundation::Instant date;
        bool inWeek, inMonth, in3Months;
    } cases[] = {
        {"23:59 six days earlier", localInstant(kBerlin, 2024, 3, 14, 23, 59), true, true, true},
        {"23:59 seven days earlier", localInstant(kBerlin, 2024, 3, 13, 23, 59), false, true, true},
        {"00:00 today", localInstant(kBerlin, 2024, 3, 20, 0, 0), true, true, true},
        {"two days ahead", localInstant(kBerlin, 2024, 3, 22, 12, 0), true, true, true},
        {"29 days ago", localInstant(kBerlin, 2024, 2, 20, 0, 1), false, true, true},
        {"30 days ago", localInstant(kBerlin, 2024, 2, 19, 23, 0), false, false, true},
        {"90 days ago", localInstant(kBerlin, 2023, 12, 21, 12, 0), false, false, false},
    };
    std::vector<MeasurementRecord> records;
    // The heart rate carries the index into cases, so that results can be turned back into names.
    // The first record thus has 0 for both values and is still selected: periods look at dates
    // alone.
    for (size_t i = 0; i < std::size(cases); ++i)
        records.push_back(measurementRecord(static_cast<double>(i), 0, cases[i].date));
    history().replaceAll(records);

    const auto selected = [&](const std::vector<MeasurementRecord>& result) {
        std::vector<std::string> names;
        for (double index : heartratesOf(result))
            names.push_back(cases[static_cast<size_t>(index)].name);
        return names;
    };
    std::vector<std::string> week, month, months3, all;
    for (const auto& c : cases) {
        if (c.inWeek)
            week.push_back(c.name);
        if (c.inMonth)
            month.push_back(c.name);
        if (c.in3Months)
            months3.push_back(c.name);
        all.push_back(c.name);
    }
    // The first argument is a label index, with -1 for no filter, and the second a number of days,
    // with -1 for no limit.
    EXPECT_EQ(selected(history().recordsWith(-1, 7, fixed)), week);
    EXPECT_EQ(selected(history().recordsWith(-1, 30, fixed)), month);
    EXPECT_EQ(selected(history().recordsWith(-1, 90, fixed)), months3);
    EXPECT_EQ(selected(history().recordsWith(-1, -1, fixed)), all);
}

TEST(DeviceCalendarTest, DaysAgoFollowsTheCalendarDay)
{
    const platform::foundation::Instant now = localInstant(kBerlin, 2024, 3, 31, 12, 0); // clocks went forward at 02:00
    DeviceCalendar berlin(kUsInBerlin);
    // 0 covers today and tomorrow here, so it alone does not prove that a date is today; two days
    // ahead gives -1. 30 March 01:00 is 34 hours before now, yet 1 day ago. A year back is 366
    // days because 29 February 2024 lies between.
    const struct {
        const char* name;
        platform::foundation::Instant date;
        int daysAgo;
    } cases[] = {
        {"today", localInstant(kBerlin, 2024, 3, 31, 23, 0), 0},
        {"yesterday", localInstant(kBerlin, 2024, 3, 30, 1, 0), 1},
        {"tomorrow", localInstant(kBerlin, 2024, 4, 1, 23, 0), 0},
        {"two days ahead", localInstant(kBerlin, 2024, 4, 2, 0, 0), -1},
        {"a year ago", localInstant(kBerlin, 2023, 3, 31, 12, 0), 366},
    };
    for (const auto& c : cases)
        EXPECT_EQ(berlin.daysAgo(c.date, now), c.daysAgo) << c.name;

    // Where a clock change skips midnight, the day starts at the first valid time.
    DeviceCalendar saoPaulo(platform::foundation::DeviceLocale{"pt_BR", "America/Sao_Paulo"});
    EXPECT_EQ(saoPaulo.startOfDay(localInstant("America/Sao_Paulo", 2018, 11, 4, 15, 0)),
              localInstant("America/Sao_Paulo", 2018, 11, 4, 1, 0));
}

TEST_F(HistoryStoreTest, LabelFiltersSelectByFlag)
{
    const platform::foundation::TimeAndPlace fixed = fixedTimeAndPlace(localInstant(kBerlin, 2024, 3, 20, 12, 0), kUsInBerlin);
    const platform::foundation::Instant today = localInstant(kBerlin, 2024, 3, 20, 9, 0);
    history().append(measurementRecord(1, 0, today, {3}));
    history().append(measurementRecord(2, 0, today, {0}));
    history().append(measurementRecord(3, 0, today));
    appendStored({{"date", today}, {"hr", 4.0}, {"labels", platform::store::StoreValue::List{true}}, {"spo2", 0.0}}); // a short flag list
    EXPECT_EQ(heartratesOf(history().recordsWith(-1, 7, fixed)), (std::vector<double>{1, 2, 3, 4}));
    // Filter 3 finds only record 1. Below, filter 0 finds record 4 as well, whose list has one
    // flag: missing flags read as false, but the one present counts.
    EXPECT_EQ(heartratesOf(history().recordsWith(3, 7, fixed)), std::vector<double>{1});
    EXPECT_EQ(heartratesOf(history().recordsWith(0, -1, fixed)), (std::vector<double>{2, 4}));
    EXPECT_TRUE(history().recordsWith(7, -1, fixed).empty());
}

TEST_F(HistoryStoreTest, LastValuesAreFloatsAndReadZeroWhenAbsentOrNotNumbers)
{
    // Never set gives nullopt, which a caller can tell from the 0 that a value of the wrong kind
    // gives at the end of this test.
    EXPECT_EQ(history().lastHeartrate(), std::nullopt);
    EXPECT_EQ(history().lastSpo2(), std::nullopt);
    history().setLastHeartrate(71.3f);
    history().setLastSpo2(96.7f);
    defaults.restart();
    EXPECT_EQ(history().lastHeartrate(), 71.3f);
    EXPECT_EQ(history().lastSpo2(), 96.7f);
    // Comparing the numbers would not notice a switch to a double entry, so the stored kind is
    // checked too.
    EXPECT_EQ(defaults->valueForKey(HistoryKey::kLastSpo2)->kind(), platform::store::StoreValue::Kind::Float);

    defaults->setObject(platform::store::StoreValue::List{96.0}, HistoryKey::kLastSpo2);
    EXPECT_EQ(history().lastSpo2(), 0.0f);
}

TEST(LegacyNumberTest, TheLeadingNumberOfALegacyText)
{
    // The number must stand first, after blanks at most, and text behind it is ignored. inf gives
    // 0 and 0x10 stops after its leading 0, where strtod would give infinity and 16.
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"72 bpm", 72}, {"97%", 97}, {"--", 0}, {"  64.5 bpm", 64.5}, {"", 0},
        {"bpm 72", 0},  {"-3", -3},  {".5", 0.5}, {"inf", 0},      {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.number) << c.text;
}

platform::store::StoreValue storedRecord(double heartrate, double spo2, platform::foundation::Instant date,
                        platform::store::StoreValue::List labels = platform::store::StoreValue::List(7, platform::store::StoreValue(false)))
{
    return platform::store::StoreValue::Dictionary{{"date", date}, {"hr", heartrate}, {"labels", std::move(labels)}, {"spo2", spo2}};
}

// Legacy entries are lists read by position: date, heart rate, SpO2, then the flags. nullopt for
// the flags leaves the list at three positions, the shortest that migrates.
platform::store::StoreValue legacyEntry(const std::string& date, const std::string& heartrate, const std::string& spo2,
                       std::optional<platform::store::StoreValue::List> labels = platform::store::StoreValue::List(7, platform::store::StoreValue(false)))
{
    platform::store::StoreValue::List entry{date, heartrate, spo2};
    if (labels)
        entry.push_back(*labels);
    return entry;
}

TEST_F(HistoryStoreTest, LegacyEntriesAreMigratedOldestFirstAfterTheRecordsAlreadyThere)
{
    const platform::foundation::TimeAndPlace fixed = fixedTimeAndPlace(localInstant(kBerlin, 2024, 3, 20, 12, 0), kUsInBerlin);
    history().append(numbered(99));
    // The legacy list runs from newest to oldest and the new one the other way, so migration has
    // to reverse it. A text of -- holds no number and becomes 0. The oldest date has a narrow
    // no-break space before PM, which must parse too.
    defaults->setObject(
        platform::store::StoreValue::List{
            legacyEntry("Jan 7, 2016, 9:30 PM", "80 bpm", "98%", flagsWith(4)), // newest
            legacyEntry("Jan 6, 2016, 8:00 AM", "--", "97%", std::nullopt),      // an earlier layout
            legacyEntry("Jan 5, 2016, 3:04\u202fPM", "72 bpm", "--"),            // oldest
        },
        HistoryKey::kLegacyHistory);

    migrateLegacyHistory(*defaults, fixed.locale);

    const auto values = storedItems();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[1], storedRecord(72, 0, localInstant(kBerlin, 2016, 1, 5, 15, 4)));
    EXPECT_EQ(values[2], storedRecord(0, 97, localInstant(kBerlin, 2016, 1, 6, 8, 0)));
    EXPECT_EQ(values[3], storedRecord(80, 98, localInstant(kBerlin, 2016, 1, 7, 21, 30), flagsWith(4)));
    // With the key gone a further run has no input; if it stayed, the same three would be appended
    // again.
    EXPECT_FALSE(defaults->hasValueForKey(HistoryKey::kLegacyHistory));

    // A second launch finds nothing left to migrate.
    migrateLegacyHistory(*defaults, fixed.locale);
    EXPECT_EQ(storedItems().size(), 4u);
}

TEST_F(HistoryStoreTest, UnreadableLegacyEntriesAreSkippedLoggedAndKept)
{
    // The locale decides how dates parse: under de_DE 05.01.2016 is 5 January, and the English
    // text of the same day is refused.
    const platform::foundation::TimeAndPlace fixed = fixedTimeAndPlace(localInstant(kBerlin, 2024, 3, 20, 12, 0), platform::foundation::DeviceLocale{"de_DE", kBerlin});
    const platform::store::StoreValue tooShort = platform::store::StoreValue::List{"05.01.2016, 15:04", "72 bpm"};
    const platform::store::StoreValue otherLocale = legacyEntry("Jan 5, 2016, 3:04 PM", "72 bpm", "97%");
    const platform::store::StoreValue notAList = platform::store::StoreValue("05.01.2016, 15:04");
    const platform::store::StoreValue good = legacyEntry("05.01.2016, 15:04", "61 bpm", "96%");
    const platform::store::StoreValue trailingText = legacyEntry("05.01.2016, 15:04 extra", "61 bpm", "96%");
    defaults->setObject(platform::store::StoreValue::List{tooShort, otherLocale, notAList, good, trailingText},
                                                   HistoryKey::kLegacyHistory);
    auto capture = std::make_shared<platform::foundation::CapturingLogSink>();
    auto route = std::make_unique<platform::foundation::LogRoute>(capture, platform::foundation::LogLevel::Info);
    migrateLegacyHistory(*defaults, fixed.locale);
    route.reset();

    EXPECT_EQ(heartratesOf(storedRecords(*defaults)), std::vector<double>{61});
    EXPECT_EQ(capture->countPrefix("Legacy history entry "), 4u);
    // Entries are numbered by their place in the legacy list, not from the oldest on, so this
    // first one is the newest.
    EXPECT_EQ(capture->count("Legacy history entry 0 skipped: it has fewer than three positions"), 1u);
    EXPECT_EQ(capture->count("Legacy history entry 1 skipped: its date \"Jan 5, 2016, 3:04 PM\" does not parse in "
                             "locale de_DE"),
              1u);
    // Oldest first, like the migrated ones.
    EXPECT_EQ(defaults->arrayForKey(HistoryKey::kUnmigratedLegacyHistory),
              (platform::store::StoreValue::List{trailingText, notAList, otherLocale, tooShort}));
    // The key goes even though four entries failed, because they now stand under the unmigrated
    // key. If it stayed, the next launch would migrate the 61 again.
    EXPECT_FALSE(defaults->hasValueForKey(HistoryKey::kLegacyHistory));
}

TEST_F(HistoryStoreTest, WithoutALegacyListTheHistoryIsUntouched)
{
    history().append(measurementRecord(70, 95, platform::foundation::Instant{}));
    const auto before = storedItems();
    migrateLegacyHistory(*defaults, platform::foundation::DeviceLocale::ofThisMachine());
    EXPECT_EQ(storedItems(), before);
    EXPECT_FALSE(defaults->hasValueForKey(HistoryKey::kLegacyHistory));
    // No empty list of leftovers is written when nothing was left over.
    EXPECT_FALSE(defaults->hasValueForKey(HistoryKey::kUnmigratedLegacyHistory));
    // A legacy entry that holds no list goes.
    defaults->setObject(platform::store::StoreValue("not a list"), HistoryKey::kLegacyHistory);
    migrateLegacyHistory(*defaults, platform::foundation::DeviceLocale::ofThisMachine());
    EXPECT_EQ(storedItems(), before);
    EXPECT_FALSE(defaults->hasValueForKey(HistoryKey::kLegacyHistory));
}

} // namespace
} // namespace lumitra::history
