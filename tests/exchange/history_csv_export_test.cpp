/*
 * Exports measurement records as CSV and reads the text back with readHistoryFile, so that writer
 * and reader are held to one format. The first test goes the whole way round and compares the
 * records with those put in. The others take one side each: how a field is quoted, and what the
 * reader reports for a faulty line or accepts in an unfamiliar header.
 */
#include "exchange/HistoryCsvExport.h"
#include "exchange/HistoryFileReader.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"

#include <gtest/gtest.h>

namespace lumitra::exchange {
namespace {

using testing::localInstant;
using testing::measurementRecord;

const platform::foundation::DeviceLocale kBerlin{"en_US", "Europe/Berlin"};

TEST(HistoryCsvExportTest, KeepsEveryDigitTheZoneTheGradeAndTheLabels)
{
    // This heart rate needs 16 digits to read back as the same double, so any rounding on the way
    // would show.
    auto first = measurementRecord(71.83333333333333, 96.4, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30) +
                                                                std::chrono::microseconds(250000),
                                   {0, 4});
    first.grade = history::ResultGrade::Fair;
    const auto second = measurementRecord(0, 95, localInstant("Europe/Berlin", 2024, 7, 2, 6, 45));
    history::MeasurementRecord undated = measurementRecord(80, 97, localInstant("Europe/Berlin", 2024, 1, 1, 0, 0));
    // A record without a date cannot be given a line. It stands between two others to show that it
    // is skipped and counted while its neighbours stay.
    undated.date.reset();

    size_t leftOut = 0;
    const std::string csv = historyCsvExport({first, undated, second}, kBerlin, &leftOut);
    // A value of 0 is written as an empty field, not as "0", and reads back as 0. Several labels
    // share one field, parted by "; ".
    EXPECT_EQ(csv, "Date,Time Zone,Heart Rate,Saturation,Grade,Labels\r\n"
                   "2024-03-20T15:30:00.25+01:00,Europe/Berlin,71.83333333333333,96.4,fair,Resting; Training (After)\r\n"
                   "2024-07-02T06:45:00+02:00,Europe/Berlin,,95,,\r\n");
    EXPECT_EQ(leftOut, 1u);

    // Read back in another zone: the same records, nothing rounded.
    const auto read = readHistoryFile(csv, platform::foundation::DeviceLocale{"en_US", "America/New_York"});
    EXPECT_EQ(read.format, "CSV");
    // The message is evaluated only if the check fails, which is when there is a problems[0] to
    // read.
    ASSERT_TRUE(read.problems.empty()) << read.problems[0];
    ASSERT_EQ(read.records.size(), 2u);
    // The line carries its own offset, so reading it under New York's zone must not move the
    // instant.
    EXPECT_EQ(read.records[0].date, *first.date);
    EXPECT_EQ(read.records[0].heartrate, first.heartrate);
    EXPECT_EQ(read.records[0].spo2, first.spo2);
    EXPECT_EQ(read.records[0].labels, first.labels);
    EXPECT_EQ(read.records[0].grade, history::ResultGrade::Fair);
    EXPECT_FALSE(read.records[0].rounded);
    EXPECT_EQ(read.records[1].heartrate, 0);
    EXPECT_EQ(read.records[1].spo2, 95);
    EXPECT_FALSE(read.records[1].grade);
}

TEST(HistoryCsvExportTest, QuotesWhatWouldSplitAField)
{
    // A comma, a quote or a line break puts the field in quotes, and a quote inside is doubled.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {{"Resting", "Resting"}, {"a, b", "\"a, b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""}};
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(HistoryCsvExportTest, ReadingNamesWhatIsWrongWithALine)
{
    // Ends lines with a bare newline where the export writes a carriage return too; the reader
    // takes both.
    const std::string header = "Date,Time Zone,Heart Rate,Saturation,Grade,Labels\n";
    const struct {
        const char* name;
        const char* line;
        const char* problem;
    } cases[] = {
        {"local date", "2024-03-20 15:30:00,Europe/Berlin,72,97,,", "'2024-03-20 15:30:00' is not a date"},
        {"unknown label", "2024-03-20T15:30:00+01:00,Europe/Berlin,72,97,,Napping", "'Napping' is not a label"},
        {"unknown grade", "2024-03-20T15:30:00+01:00,Europe/Berlin,72,97,great,", "'great' is not a grade"},
        {"missing field", "2024-03-20T15:30:00+01:00,Europe/Berlin,72,97", "not 6 fields"},
        {"text for a number", "2024-03-20T15:30:00+01:00,Europe/Berlin,high,97,,", "'high' is not a number"},
        {"quote left open", "\"2024-03-20T15:30:00+01:00,Europe/Berlin,72,97,,", "without its closing quote"},
    };
    // One faulty line gives one problem and no record, not a record with the bad field left empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readHistoryFile(header + c.line + "\n", kBerlin);
        EXPECT_TRUE(read.records.empty());
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_NE(read.problems[0].find(c.problem), std::string::npos) << read.problems[0];
    }
    // Columns a later version adds are passed over.
    const auto later = readHistoryFile("Date,Heart Rate,Saturation,Mood\n2024-03-20T15:30:00+01:00,72,97,fine\n", kBerlin);
    // Heart Rate is the second column here and the third in the full header, so columns must be
    // found by name.
    ASSERT_TRUE(later.problems.empty()) << later.problems[0];
    ASSERT_EQ(later.records.size(), 1u);
    EXPECT_EQ(later.records[0].heartrate, 72);
}

} // namespace
} // namespace lumitra::exchange
