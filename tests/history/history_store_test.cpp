#include "history/DeviceCalendar.h"
#include "history/HistoryStore.h"
#include "history/LegacyHistoryMigration.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/CapturingLogSink.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteDatabase.h"
#include "testing/LocalTime.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra {
namespace {

using testing::localInstant;
using testing::FixedTimeAndPlace;
using testing::TestDefaults;

constexpr const char* kBerlin = "Europe/Berlin";
const DeviceLocale kUsInBerlin{"en_US", kBerlin};

StoreValue::List labelsWith(int index)
{
    StoreValue::List labels = MeasurementRecord::noLabels();
    labels[static_cast<size_t>(index)] = StoreValue(true);
    return labels;
}

std::vector<double> heartratesOf(const StoreValue::List& records)
{
    std::vector<double> heartrates;
    for (const auto& record : records)
        heartrates.push_back(MeasurementRecord::number(record, MeasurementRecord::kHeartrate));
    return heartrates;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    TestDefaults defaults;
};

TEST_F(HistoryStoreTest, AppendingStoresTheRecordAsGiven)
{
    const Instant date = instantFromMicroseconds(1710889512345678);
    const struct {
        const char* name;
        double heartrate;
        double spo2;
        std::optional<StoreValue::List> labels;
        StoreValue::List storedLabels;
    } cases[] = {
        {"no labels: seven false flags", 72.4, 97.6, std::nullopt, MeasurementRecord::noLabels()},
        {"heart rate only", 65.0, 0.0, std::nullopt, MeasurementRecord::noLabels()},
        {"SpO2 only", 0.0, 98.0, labelsWith(2), labelsWith(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreValue record = Utils::saveHeartrate(*defaults, c.heartrate, c.spo2, date, c.labels);
        defaults.restart();
        const auto values = Utils::getValues(*defaults);
        ASSERT_TRUE(values);
        EXPECT_EQ(values->back(), record);
        EXPECT_EQ(record, MeasurementRecord::make(c.heartrate, c.spo2, date, c.storedLabels));
        EXPECT_EQ(record.find("hr")->kind(), StoreValue::Kind::Double);
        EXPECT_EQ(record.find("date")->kind(), StoreValue::Kind::Date);
        EXPECT_EQ(record.dictionary()->size(), 4u);
    }
    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), (std::vector<double>{72.4, 65.0, 0.0}));
}

TEST_F(HistoryStoreTest, AValuesKeyWithoutAListReadsAsNoHistoryAndIsReplacedByTheNextAppend)
{
    EXPECT_FALSE(Utils::getValues(*defaults));
    defaults->setObject(StoreValue("not a list"), HistoryKey::kValues);
    EXPECT_FALSE(Utils::getValues(*defaults));
    EXPECT_TRUE(Utils::getAllForLabel(*defaults, -1).empty());
    Utils::saveHeartrate(*defaults, 70, 96, Instant{});
    ASSERT_TRUE(Utils::getValues(*defaults));
    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), std::vector<double>{70});
}

TEST_F(HistoryStoreTest, SetValuesReplacesTheWholeList)
{
    Utils::saveHeartrate(*defaults, 1, 1, Instant{});
    Utils::saveHeartrate(*defaults, 2, 2, Instant{});
    StoreValue::List edited = *Utils::getValues(*defaults);
    edited.erase(edited.begin());
    (*edited[0].dictionary()).insert_or_assign("labels", StoreValue(labelsWith(6)));
    Utils::setValues(*defaults, edited);
    defaults.restart();
    EXPECT_EQ(*Utils::getValues(*defaults), edited);
}

StoreValue numbered(double heartrate) { return MeasurementRecord::make(heartrate, 97, Instant{}, MeasurementRecord::noLabels()); }

TEST_F(HistoryStoreTest, EditsKeepRecordsAddedElsewhereSinceTheyWereRead)
{
    Utils::saveHeartrate(*defaults, 1, 97, Instant{});
    Utils::saveHeartrate(*defaults, 2, 97, Instant{});
    const StoreValue::List read = *Utils::getValues(*defaults);
    // Another process appends after this one read the list.
    KeyValueStore::open(defaults.file())->append(HistoryKey::kValues, numbered(3));

    StoreValue labelled = read[0];
    labelled.dictionary()->insert_or_assign("labels", StoreValue(labelsWith(1)));
    EXPECT_EQ(Utils::replaceValue(*defaults, read[0], labelled), Utils::HistoryEdit::Done);
    EXPECT_EQ(Utils::removeValues(*defaults, {read[1]}), Utils::HistoryEdit::Done);
    defaults.restart();
    const auto values = *Utils::getValues(*defaults);
    EXPECT_EQ(heartratesOf(values), (std::vector<double>{1, 3}));
    EXPECT_TRUE(MeasurementRecord::hasLabel(values[0], 1));
}

TEST_F(HistoryStoreTest, AnEditOfARecordChangedElsewhereChangesNothing)
{
    Utils::saveHeartrate(*defaults, 1, 97, Instant{});
    Utils::saveHeartrate(*defaults, 2, 97, Instant{});
    const StoreValue::List read = *Utils::getValues(*defaults);
    EXPECT_EQ(Utils::removeValues(*defaults, {read[1]}), Utils::HistoryEdit::Done);
    // the second removal finds its record gone, so the first is kept too
    EXPECT_EQ(Utils::removeValues(*defaults, {read[0], read[1]}), Utils::HistoryEdit::Missing);
    EXPECT_EQ(Utils::replaceValue(*defaults, read[1], numbered(9)), Utils::HistoryEdit::Missing);
    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), std::vector<double>{1});
    // two equal records given remove two
    Utils::saveHeartrate(*defaults, 1, 97, Instant{});
    Utils::saveHeartrate(*defaults, 1, 97, Instant{});
    EXPECT_EQ(Utils::removeValues(*defaults, {read[0], read[0]}), Utils::HistoryEdit::Done);
    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), std::vector<double>{1});
}

TEST_F(HistoryStoreTest, ARecordThatCannotBeDecodedSurvivesEditsOfTheOthers)
{
    for (double heartrate : {1.0, 2.0, 3.0})
        Utils::saveHeartrate(*defaults, heartrate, 97, Instant{});
    SqliteDatabase(defaults.file()).execute("UPDATE list_items SET value = x'00ff' WHERE position = 1");
    const auto read = *Utils::getValues(*defaults);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(Utils::replaceValue(*defaults, read[1], numbered(30)), Utils::HistoryEdit::Done);
    EXPECT_EQ(Utils::removeValues(*defaults, {read[0]}), Utils::HistoryEdit::Done);
    Utils::saveHeartrate(*defaults, 4, 97, Instant{});
    SqliteDatabase database(defaults.file());
    auto rows = database.prepare("SELECT position, hex(value) FROM list_items ORDER BY position");
    std::vector<std::pair<std::int64_t, std::string>> items;
    while (rows.step())
        items.emplace_back(rows.columnInteger(0), std::string(rows.columnText(1)));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], std::make_pair(std::int64_t{1}, std::string("00FF")));
    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), (std::vector<double>{30, 4}));
}

TEST_F(HistoryStoreTest, AStoreThatCannotBeUsedIsSaidNotReadAsEmpty)
{
    std::filesystem::create_directory(defaults.file());
    defaults.restart();
    std::string problem;
    EXPECT_FALSE(Utils::readValues(*defaults, problem));
    EXPECT_NE(problem.find(defaults.file().string()), std::string::npos) << problem;
    problem.clear();
    Utils::saveHeartrate(*defaults, 70, 97, Instant{}, std::nullopt, &problem);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(Utils::removeValues(*defaults, {numbered(70)}, &problem), Utils::HistoryEdit::Failed);
}

TEST_F(HistoryStoreTest, PeriodsCountCalendarDaysInTheUsersTimeZone)
{
    // At 00:05 a week is today and the six calendar days before it.
    const FixedTimeAndPlace fixed(localInstant(kBerlin, 2024, 3, 20, 0, 5), kUsInBerlin);
    const struct {
        const char* name;
        Instant date;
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
    StoreValue::List records;
    for (size_t i = 0; i < std::size(cases); ++i)
        records.push_back(MeasurementRecord::make(static_cast<double>(i), 0, cases[i].date, MeasurementRecord::noLabels()));
    Utils::setValues(*defaults, records);

    const auto selected = [&](const StoreValue::List& result) {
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
    EXPECT_EQ(selected(Utils::getLastWeekForLabel(*defaults, -1)), week);
    EXPECT_EQ(selected(Utils::getLastMonthForLabel(*defaults, -1)), month);
    EXPECT_EQ(selected(Utils::getLast3MonthsForLabel(*defaults, -1)), months3);
    EXPECT_EQ(selected(Utils::getAllForLabel(*defaults, -1)), all);
}

TEST(DeviceCalendarTest, DaysAgoFollowsTheCalendarDay)
{
    const Instant now = localInstant(kBerlin, 2024, 3, 31, 12, 0); // clocks went forward at 02:00
    DeviceCalendar berlin(kUsInBerlin);
    const struct {
        const char* name;
        Instant date;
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
    DeviceCalendar saoPaulo(DeviceLocale{"pt_BR", "America/Sao_Paulo"});
    EXPECT_EQ(saoPaulo.startOfDay(localInstant("America/Sao_Paulo", 2018, 11, 4, 15, 0)),
              localInstant("America/Sao_Paulo", 2018, 11, 4, 1, 0));
}

TEST_F(HistoryStoreTest, LabelFiltersSelectByFlag)
{
    const FixedTimeAndPlace fixed(localInstant(kBerlin, 2024, 3, 20, 12, 0), kUsInBerlin);
    const Instant today = localInstant(kBerlin, 2024, 3, 20, 9, 0);
    Utils::saveHeartrate(*defaults, 1, 0, today, labelsWith(3));
    Utils::saveHeartrate(*defaults, 2, 0, today, labelsWith(0));
    Utils::saveHeartrate(*defaults, 3, 0, today);
    Utils::saveHeartrate(*defaults, 4, 0, today, StoreValue::List{true}); // a short flag list
    EXPECT_EQ(heartratesOf(Utils::getLastWeekForLabel(*defaults, -1)), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(heartratesOf(Utils::getLastWeekForLabel(*defaults, 3)), std::vector<double>{1});
    EXPECT_EQ(heartratesOf(Utils::getAllForLabel(*defaults, 0)), (std::vector<double>{2, 4}));
    EXPECT_TRUE(Utils::getAllForLabel(*defaults, 7).empty());
}

TEST_F(HistoryStoreTest, LastValuesAreFloatsAndReadZeroWhenAbsentOrNotNumbers)
{
    EXPECT_FALSE(Utils::hasLastHeartrate(*defaults));
    EXPECT_FALSE(Utils::hasLastSpo2(*defaults));
    EXPECT_EQ(Utils::getLastHeartrate(*defaults), 0.0f);
    Utils::setLastHeartrate(*defaults, 71.3f);
    Utils::setLastSpo2(*defaults, 96.7f);
    defaults.restart();
    EXPECT_TRUE(Utils::hasLastHeartrate(*defaults));
    EXPECT_EQ(Utils::getLastHeartrate(*defaults), 71.3f);
    EXPECT_EQ(Utils::getLastSpo2(*defaults), 96.7f);
    EXPECT_EQ(defaults->valueForKey(HistoryKey::kLastSpo2)->kind(), StoreValue::Kind::Float);

    defaults->setObject(StoreValue::List{96.0}, HistoryKey::kLastSpo2);
    EXPECT_TRUE(Utils::hasLastSpo2(*defaults));
    EXPECT_EQ(Utils::getLastSpo2(*defaults), 0.0f);
    EXPECT_TRUE(Utils::doesValueExist(*defaults, "last_spo2"));
    EXPECT_FALSE(Utils::doesValueExist(*defaults, "nothing"));
}

TEST(LegacyNumberTest, TheLeadingNumberOfALegacyText)
{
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

StoreValue legacyEntry(const std::string& date, const std::string& heartrate, const std::string& spo2,
                       std::optional<StoreValue::List> labels = MeasurementRecord::noLabels())
{
    StoreValue::List entry{date, heartrate, spo2};
    if (labels)
        entry.push_back(*labels);
    return entry;
}

TEST_F(HistoryStoreTest, LegacyEntriesAreMigratedOldestFirstAfterTheRecordsAlreadyThere)
{
    const FixedTimeAndPlace fixed(localInstant(kBerlin, 2024, 3, 20, 12, 0), kUsInBerlin);
    Utils::saveHeartrate(*defaults, 99, 99, Instant{});
    defaults->setObject(
        StoreValue::List{
            legacyEntry("Jan 7, 2016, 9:30 PM", "80 bpm", "98%", labelsWith(4)), // newest
            legacyEntry("Jan 6, 2016, 8:00 AM", "--", "97%", std::nullopt),      // an earlier layout
            legacyEntry("Jan 5, 2016, 3:04\u202fPM", "72 bpm", "--"),            // oldest
        },
        HistoryKey::kLegacyHistory);

    Utils::convertOldValuesToNew(*defaults);
    Utils::clearValuesOLD(*defaults);

    const auto values = Utils::getValues(*defaults);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 4u);
    EXPECT_EQ((*values)[1], MeasurementRecord::make(72, 0, localInstant(kBerlin, 2016, 1, 5, 15, 4),
                                                     MeasurementRecord::noLabels()));
    EXPECT_EQ((*values)[2], MeasurementRecord::make(0, 97, localInstant(kBerlin, 2016, 1, 6, 8, 0),
                                                     MeasurementRecord::noLabels()));
    EXPECT_EQ((*values)[3], MeasurementRecord::make(80, 98, localInstant(kBerlin, 2016, 1, 7, 21, 30), labelsWith(4)));
    EXPECT_FALSE(Utils::doesValueExist(*defaults, HistoryKey::kLegacyHistory));

    // A second launch finds nothing left to migrate.
    Utils::convertOldValuesToNew(*defaults);
    EXPECT_EQ(Utils::getValues(*defaults)->size(), 4u);
}

TEST_F(HistoryStoreTest, UnreadableLegacyEntriesAreSkippedLoggedAndKept)
{
    const FixedTimeAndPlace fixed(localInstant(kBerlin, 2024, 3, 20, 12, 0), DeviceLocale{"de_DE", kBerlin});
    const StoreValue tooShort = StoreValue::List{"05.01.2016, 15:04", "72 bpm"};
    const StoreValue otherLocale = legacyEntry("Jan 5, 2016, 3:04 PM", "72 bpm", "97%");
    const StoreValue notAList = StoreValue("05.01.2016, 15:04");
    const StoreValue good = legacyEntry("05.01.2016, 15:04", "61 bpm", "96%");
    const StoreValue trailingText = legacyEntry("05.01.2016, 15:04 extra", "61 bpm", "96%");
    defaults->setObject(StoreValue::List{tooShort, otherLocale, notAList, good, trailingText},
                                                   HistoryKey::kLegacyHistory);
    auto capture = std::make_shared<CapturingLogSink>();
    const int id = Log::addSink(capture);
    Utils::convertOldValuesToNew(*defaults);
    Utils::clearValuesOLD(*defaults);
    Log::removeSink(id);

    EXPECT_EQ(heartratesOf(*Utils::getValues(*defaults)), std::vector<double>{61});
    EXPECT_EQ(capture->countPrefix("Legacy history entry "), 4u);
    EXPECT_EQ(capture->count("Legacy history entry 0 skipped: it has fewer than three positions"), 1u);
    EXPECT_EQ(capture->count("Legacy history entry 1 skipped: its date \"Jan 5, 2016, 3:04 PM\" does not parse in "
                             "locale de_DE"),
              1u);
    // Oldest first, like the migrated ones.
    EXPECT_EQ(defaults->arrayForKey(HistoryKey::kUnmigratedLegacyHistory),
              (StoreValue::List{trailingText, notAList, otherLocale, tooShort}));
    EXPECT_FALSE(Utils::doesValueExist(*defaults, HistoryKey::kLegacyHistory));
}

TEST_F(HistoryStoreTest, WithoutALegacyListTheHistoryIsUntouched)
{
    Utils::saveHeartrate(*defaults, 70, 95, Instant{});
    const auto before = Utils::getValues(*defaults);
    Utils::convertOldValuesToNew(*defaults);
    Utils::clearValuesOLD(*defaults);
    EXPECT_EQ(Utils::getValues(*defaults), before);
    EXPECT_FALSE(Utils::doesValueExist(*defaults, HistoryKey::kLegacyHistory));
    EXPECT_FALSE(Utils::doesValueExist(*defaults, HistoryKey::kUnmigratedLegacyHistory));
}

} // namespace
} // namespace lumitra
