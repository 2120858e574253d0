/*
 * Runs importHistoryFile on real files against a temporary history store and compares what the
 * store holds afterwards with what it should hold. The contents come mostly from the program's own
 * exporters, so export and import are tested against each other. The fixture writes a text to
 * disk, imports it and reads the history back; tests that need an untouched history create another
 * store of their own. Two rules run through the cases: importing what is already there adds
 * nothing, and a refused file leaves the history as it was.
 */
#include "exchange/FhirExport.h"
#include "exchange/HistoryImport.h"
#include "exchange/HistoryJsonExport.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryExport.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace lumitra::exchange {
namespace {

using testing::measurementRecord;
using testing::storedRecords;
using testing::localInstant;
using testing::TestDefaults;

const platform::foundation::DeviceLocale kBerlin{"en_US", "Europe/Berlin"};

// The days used, 9 to 22 March, come before the change to summer time on the 31st, so Berlin is at
// +01:00 throughout and at(10, 8) is 07:00 UTC.
platform::foundation::Instant at(int day, int hour, int minute = 0) { return localInstant("Europe/Berlin", 2024, 3, day, hour, minute); }

history::MeasurementRecord record(double heartrate, double spo2, platform::foundation::Instant date, std::initializer_list<int> labels = {})
{
    return testing::measurementRecord(heartrate, spo2, date, labels);
}

std::string jsonOf(const std::vector<history::MeasurementRecord>& records) { return historyJsonExport(records, kBerlin); }

std::string csvOf(const std::vector<history::MeasurementRecord>& records)
{
    // The exporter takes pointers, which here refer into `records` and so stay valid for the whole
    // call. The pattern writes neither fractions of a second nor an offset, which is why an import
    // has to match such rows loosely.
    std::vector<const history::MeasurementRecord*> pointers;
    for (const auto& r : records)
        pointers.push_back(&r);
    return history::joinLines(history::exportLines(pointers, history::DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", kBerlin)), "\n") +
           "\n";
}

class HistoryImportTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& contents)
    {
        const auto file = defaults.data().path() / name;
        // The stream is a temporary that closes at the end of this statement, so the contents are
        // on disk before the path is returned. Binary mode keeps line ends as given, and a second
        // write under the same name replaces the first.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    HistoryImportResult import(const std::string& contents, bool skipBad = false)
    {
        // JSON and CSV both pass through a name ending in .txt, so the format has to be found from
        // the contents.
        return importHistoryFile(*defaults, write("import.txt", contents), HistoryImportOptions{skipBad}, kBerlin);
    }
    std::vector<history::MeasurementRecord> history() { return storedRecords(*defaults); }

    TestDefaults defaults;
};

TEST_F(HistoryImportTest, MergesByDateAndAddsNothingTwice)
{
    history::HistoryStore(*defaults).append(measurementRecord(70, 98, at(10, 8)));
    history::HistoryStore(*defaults).append(measurementRecord(71, 97, at(12, 8)));
    // The incoming records are out of order on purpose of the merge: days 13, 9, 12 and 11 meet
    // stored days 10 and 12. Day 12 equals the stored record and is not added, the other three are
    // sorted in, and the history reads 9, 10, 11, 12, 13. On the second run all four are already
    // present.
    const std::vector<history::MeasurementRecord> incoming = {record(80, 96, at(13, 9)), record(60, 99, at(9, 7), {1}),
                                       record(71, 97, at(12, 8)), record(65, 95, at(11, 20))};
    const auto result = import(jsonOf(incoming));
    ASSERT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(result.format, "JSON");
    EXPECT_EQ(result.added, 3u);
    EXPECT_EQ(result.alreadyPresent, 1u);
    const std::vector<history::MeasurementRecord> expected = {record(60, 99, at(9, 7), {1}), record(70, 98, at(10, 8)),
                                       record(65, 95, at(11, 20)), record(71, 97, at(12, 8)),
                                       record(80, 96, at(13, 9))};
    EXPECT_EQ(history(), expected);

    const auto again = import(jsonOf(incoming));
    ASSERT_TRUE(again.succeeded) << again.error;
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.alreadyPresent, 4u);
    EXPECT_EQ(history(), expected) << "the same file twice changes nothing";
}

TEST_F(HistoryImportTest, EveryExportRoundTripsIntoAFreshHistory)
{
    // The values show what each format can carry: fractions in both readings, microseconds, a
    // record without heart rate, one without SpO2, and labels given out of order. JSON and FHIR
    // must return them unchanged, while CSV turns the first record into 72 and 97 at 15:30:00.
    std::vector<history::MeasurementRecord> measured = {record(72.4, 97.25, at(20, 15, 30) + std::chrono::microseconds(123456), {0}),
                                               record(0, 95, at(21, 6, 45), {5}), record(58, 0, at(22, 22, 10), {3, 1})};
    measured[0].grade = history::ResultGrade::Good; // the grade goes with the JSON and FHIR exports
    measured[2].grade = history::ResultGrade::Poor;
    const struct {
        const char* format;
        std::string contents;
        bool exact;
    } exports[] = {
        {"JSON", jsonOf(measured), true},
        {"FHIR", fhirExportOfRecords(measured, kBerlin).text, true},
        {"CSV", csvOf(measured), false},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.format);
        // Each format needs a history of its own; in a shared one the records of the first import
        // would already be present for the next, and `added` would not be 3.
        TestDefaults fresh;
        const auto result =
            importHistoryFile(*fresh, write(std::string("export.") + e.format, e.contents), {}, kBerlin);
        ASSERT_TRUE(result.succeeded) << result.error;
        EXPECT_EQ(result.format, e.format);
        EXPECT_EQ(result.added, 3u);
        const auto imported = storedRecords(*fresh);
        ASSERT_EQ(imported.size(), 3u);
        if (e.exact) {
            EXPECT_EQ(imported, measured);
        } else {
            // Our CSV keeps whole seconds and numbers, and no labels or grades.
            EXPECT_EQ(imported[0], record(72, 97, at(20, 15, 30)));
            EXPECT_EQ(imported[2], record(58, 0, at(22, 22, 10)));
        }
        // Into the history it came from, it adds nothing.
        const auto again =
            importHistoryFile(*fresh, write(std::string("export.") + e.format, e.contents), {}, kBerlin);
        EXPECT_EQ(again.added, 0u);
    }
}

// A measurement's detail as it ends: its pulse, beats, rates, concerns and,
// with `variability`, figures fast frames can carry.
std::shared_ptr<const history::MeasurementDetail> detailOf(bool variability)
{
    history::MeasurementDetail detail;
    detail.frameRate = variability ? 30.0 : 15.0;
    detail.pulse = {0.2f, -1.5f, 3.25f, 0.1f};
    detail.pulseSeconds = 9.6;
    detail.beats = {0.35f, 1.2f};
    detail.heartrates = {{12.5f, 71.3f}, {14.0f, 72.0f}};
    detail.gradeConcerns = {"moved"};
    if (variability) {
        detail.sdnn = 41.25;
        detail.rmssd = 38.5;
        detail.variabilityIntervals = 33;
        detail.variabilityGrade = history::ResultGrade::Fair;
    }
    return std::make_shared<const history::MeasurementDetail>(std::move(detail));
}

TEST_F(HistoryImportTest, AJsonExportBringsEachRecordsDetailBack)
{
    std::vector<history::MeasurementRecord> measured = {record(72, 97, at(20, 15)), record(64, 98, at(21, 6)),
                                                        record(58, 96, at(22, 22))};
    // One file holds the three kinds of record: detail with variability figures, detail without
    // them, and no detail at all.
    measured[0].detail = detailOf(true);
    measured[1].detail = detailOf(false);
    const auto result = import(jsonOf(measured));
    ASSERT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(result.added, 3u);
    const auto imported = history();
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_EQ(imported, measured);
    ASSERT_TRUE(imported[0].detail && imported[0].detail->variability());
    EXPECT_EQ(imported[0].detail->variability()->grade, history::ResultGrade::Fair);
    EXPECT_FALSE(imported[2].detail) << "a record without detail gets none";

    // A detail that is not what the export writes names the field, and the
    // record is refused like any bad entry.
    const struct {
        // The JSON key to overwrite; "detail" replaces the whole object, the others one field in
        // it. The values are a number for an object, a text for a list, a list with a text among
        // its numbers, a negative rate, a heart rate entry that is no pair, and an hrv with
        // nothing but sdnn.
        const char* name;
        const char* field;
        nlohmann::json value;
    } bad[] = {
        {"detail", "detail: not an object", 7},
        {"pulse", "\"pulse\"", "flat"},
        {"beats", "\"beats\"", nlohmann::json::array({1, "two"})},
        {"framesPerSecond", "\"framesPerSecond\"", -30},
        {"heartrates", "\"heartrates\"", nlohmann::json::array({12})},
        {"hrv", "\"hrv\"", nlohmann::json::object({{"sdnn", 40}})},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        TestDefaults fresh;
        // Starting from a real export with full detail leaves the overwritten field as the only
        // thing wrong, so exactly one problem is expected.
        auto document = nlohmann::json::parse(jsonOf({measured[0]}));
        auto& entry = document["records"][0];
        if (std::string(c.name) == "detail")
            entry["detail"] = c.value;
        else
            entry["detail"][c.name] = c.value;
        const auto refused =
            importHistoryFile(*fresh, write("bad-detail.json", document.dump()), {}, kBerlin);
        EXPECT_FALSE(refused.succeeded);
        ASSERT_EQ(refused.problems.size(), 1u);
        EXPECT_NE(refused.problems[0].find(c.field), std::string::npos) << refused.problems[0];
        EXPECT_TRUE(storedRecords(*fresh).empty());
    }
}

TEST_F(HistoryImportTest, ACsvOfTheHistoryAddsNothingToIt)
{
    // The fraction of 700 ms is cut off in the CSV, not rounded up to 15:30:01. A comparison of
    // exact instants or exact readings would therefore miss the stored record and add a second,
    // coarser copy of it.
    history::HistoryStore(*defaults).append(measurementRecord(72.4, 97.6, at(20, 15, 30) + std::chrono::milliseconds(700)));
    const std::vector<history::MeasurementRecord> before = history();
    const auto result = import(csvOf(before));
    ASSERT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(result.added, 0u) << "72.4 bpm at 15:30:00.7 is the row 72 at 15:30:00";
    EXPECT_EQ(history(), before);
}

// 02:30 on 2026-10-25 happens twice in Berlin: the mail CSV's row is the
// record stored at either instant, so re-importing one's own CSV adds nothing.
TEST_F(HistoryImportTest, ACsvRowInTheFallBackHourMatchesARecordAtEitherInstant)
{
    // The two instants are 3600 seconds apart and both print as 2026-10-25 02:30:00. A row read
    // back names just one of them unless both readings are tried, so each instant is tested alone
    // in its own history.
    const auto firstHalfPastTwo = platform::foundation::instantFromMicroseconds(1792888200000000);  // 00:30 UTC, +02:00
    const auto secondHalfPastTwo = platform::foundation::instantFromMicroseconds(1792891800000000); // 01:30 UTC, +01:00
    for (const auto instant : {firstHalfPastTwo, secondHalfPastTwo}) {
        TestDefaults fresh;
        history::HistoryStore(*fresh).append(measurementRecord(64, 97, instant));
        const auto before = storedRecords(*fresh);
        const auto file = fresh.data().path() / "own.csv";
        std::ofstream(file, std::ios::binary) << csvOf(before);
        const auto result = importHistoryFile(*fresh, file, HistoryImportOptions{}, kBerlin);
        ASSERT_TRUE(result.succeeded) << result.error;
        EXPECT_EQ(result.added, 0u);
        EXPECT_EQ(storedRecords(*fresh), before);
    }
}

// The mail CSV's dates: four-digit years from 1, in the proleptic Gregorian
// calendar (ICU would read year 1 as Julian, two days off).
TEST_F(HistoryImportTest, MailCsvDatesAreYearsOneToNineThousandProlepticGregorian)
{
    // With UTC as the zone the expected instant follows from the calendar alone, without the local
    // offset some zone had in year 1.
    const platform::foundation::DeviceLocale utc{"en_US", "UTC"};
    const auto file = write("years.csv", "Date,Heart Rate,Saturation\n0001-03-01 12:00:00,60,97\n");
    ASSERT_TRUE(importHistoryFile(*defaults, file, HistoryImportOptions{}, utc).succeeded);
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(*history()[0].date, platform::foundation::Instant(
                                      std::chrono::sys_days(std::chrono::year(1) / 3 / 1).time_since_epoch() + std::chrono::hours(12)));
    // A five-digit year and the year 0 lie just outside the accepted form. The size stays 1
    // because the record of year 1 from above is still in this history.
    for (const char* row : {"99999-01-01 00:00:00,60,97", "0000-01-01 00:00:00,60,97"}) {
        const auto bad = write("bad-year.csv", std::string("Date,Heart Rate,Saturation\n") + row + "\n");
        const auto result = importHistoryFile(*defaults, bad, HistoryImportOptions{}, utc);
        EXPECT_FALSE(result.succeeded) << row;
        EXPECT_EQ(history().size(), 1u) << row;
    }
}

TEST_F(HistoryImportTest, ABadEntryImportsNothingUnlessToldToSkipIt)
{
    history::HistoryStore(*defaults).append(measurementRecord(70, 98, at(10, 8)));
    const std::vector<history::MeasurementRecord> before = history();
    const std::string file = "Date,Heart Rate,Saturation\n2024-03-11 08:00:00,71,97\n2024-03-12 08:00:00,x,97\n";
    const auto refused = import(file);
    EXPECT_FALSE(refused.succeeded);
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_NE(refused.problems[0].find("line 3"), std::string::npos);
    EXPECT_NE(refused.error.find("nothing was imported"), std::string::npos);
    EXPECT_EQ(history(), before);

    const auto skipped = import(file, /*skipBad=*/true);
    ASSERT_TRUE(skipped.succeeded) << skipped.error;
    EXPECT_EQ(skipped.added, 1u);
    EXPECT_EQ(skipped.problems.size(), 1u);
    EXPECT_EQ(history().size(), 2u);

    // Skipping applies to single entries only. A file that is empty, is broken JSON or has a
    // foreign header has no entries to fall back on, so it fails even with skipBad.
    for (const char* unreadable : {"", "{]", "Name,Age\n"}) {
        const auto result = import(unreadable, /*skipBad=*/true);
        EXPECT_FALSE(result.succeeded) << unreadable;
        EXPECT_EQ(history().size(), 2u);
    }
    const auto missing = importHistoryFile(*defaults, defaults.data().path() / "no-such-file.csv", {}, kBerlin);
    EXPECT_FALSE(missing.succeeded);
    EXPECT_NE(missing.error.find("no-such-file.csv"), std::string::npos);
}

TEST_F(HistoryImportTest, AStoredItemThatNoLongerDecodesStaysInPlace)
{
    history::HistoryStore(*defaults).append(measurementRecord(70, 98, at(10, 8)));
    history::HistoryStore(*defaults).append(measurementRecord(72, 97, at(14, 8)));
    // A record whose bytes have gone bad: an unknown tag.
    ASSERT_TRUE(defaults->writeTogether([](platform::store::KeyValueStore::Batch& batch) {
        auto items = *batch.encodedItems(history::HistoryKey::kValues);
        // The garbled item goes between the two stored records, giving 70, garbage, 72. The length
        // 8 is the byte 0x01 plus the seven letters; the hex escape ends before the g, which is no
        // hex digit.
        items.insert(items.begin() + 1, std::string("\x01garbage", 8));
        batch.setEncodedItems(history::HistoryKey::kValues, items);
    }));
    ASSERT_TRUE(import(jsonOf({record(65, 95, at(9, 8)), record(66, 95, at(12, 8))})).succeeded);
    std::vector<std::string> items;
    // The raw items are read through a batch because history() returns just the records that
    // decode, and would not show whether the garbled item survived.
    defaults->writeTogether(
        [&](platform::store::KeyValueStore::Batch& batch) { items = *batch.encodedItems(history::HistoryKey::kValues); });
    // Day 9 goes in front and day 12 behind the garbled item, so the items are 65, 70, garbage,
    // 66, 72. The garbled one has no readable date to sort by and keeps its place after the record
    // of day 10, which moves it from index 1 to 2.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2], std::string("\x01garbage", 8)) << "kept, behind the record it followed";
    const std::vector<history::MeasurementRecord> expected = {record(65, 95, at(9, 8)), record(70, 98, at(10, 8)), record(66, 95, at(12, 8)),
                                       record(72, 97, at(14, 8))};
    EXPECT_EQ(history(), expected);
}

} // namespace
} // namespace lumitra::exchange
