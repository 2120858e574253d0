/*
 * Passes whole file contents as strings to readHistoryFile and checks the format, records and
 * problems that come back, for texts in CSV, JSON and FHIR form. Two builders put the FHIR texts
 * together, one for an entry and one for the bundle around it. Accepted files are checked record
 * by record; refused ones run through one table that pairs contents with a piece of the expected
 * message. CSV dates carry no offset and take the Berlin zone given with the call.
 */
#include "exchange/HistoryFileReader.h"
#include "testing/LocalTime.h"

#include <gtest/gtest.h>

namespace lumitra::exchange {
namespace {

using testing::localInstant;

const platform::foundation::DeviceLocale kBerlin{"en_US", "Europe/Berlin"};

// `more` lands inside the resource, right after valueQuantity, so it must be empty or start with a
// comma. The closing "}}" ends the resource and the entry around it. As `status` is already
// written as final, a second `status` in `more` makes a duplicate key, and the withdrawn reading
// below relies on the later one counting.
std::string observation(const std::string& code, const std::string& value, const std::string& more = "")
{
    return R"({"resource": {"resourceType": "Observation", "status": "final",
        "code": {"coding": [{"system": "http://loinc.org", "code": ")" +
           code + R"("}]}, "effectiveDateTime": "2024-03-20T15:30:00+01:00",
        "valueQuantity": )" +
           value + more + "}}";
}

std::string bundle(const std::vector<std::string>& entries)
{
    std::string text = R"({"resourceType": "Bundle", "type": "searchset", "entry": [)";
    // The comma goes before each entry but the first, so an empty list still gives a valid empty
    // array.
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "," : "") + entries[i];
    return text + "]}";
}

TEST(HistoryFileReaderTest, ReadsOurCsvInTheUsersZone)
{
    // The first date is in winter time (+01:00) and the second in summer time (+02:00), so one
    // fixed offset for the file would fail one of them. The text also mixes bare and quoted dates,
    // has CRLF line ends and closes with a blank line, which must give neither a record nor a
    // problem.
    const auto read = readHistoryFile("Date,Heart Rate,Saturation\r\n2024-03-20 15:30:00,72,97\r\n"
                                      "\"2024-07-02 06:45:00\",0,95\r\n\r\n",
                                      kBerlin);
    EXPECT_EQ(read.format, "CSV");
    ASSERT_TRUE(read.problems.empty()) << read.problems[0];
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].date, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30));
    EXPECT_EQ(read.records[0].heartrate, 72);
    EXPECT_TRUE(read.records[0].rounded);
    EXPECT_EQ(read.records[1].date, localInstant("Europe/Berlin", 2024, 7, 2, 6, 45));
    EXPECT_EQ(read.records[1].spo2, 95);
}

TEST(HistoryFileReaderTest, ReadsHeartRateAndSpo2FromAnyFhirSource)
{
    // Five entries become one record: the first two share an instant and merge, the blood pressure
    // and the withdrawn reading are counted as ignored, and the Patient counts neither as ignored
    // nor as a problem.
    const auto read = readHistoryFile(
        bundle({observation("8867-4", R"({"value": 64, "unit": "beats/minute", "code": "/min"})",
                            R"(, "note": [{"text": "resting"}, {"text": "after lunch"}])"),
                observation("2708-6", R"({"value": 96, "system": "http://unitsofmeasure.org", "code": "%"})"),
                observation("8480-6", R"({"value": 120, "code": "mm[Hg]"})"),
                R"({"resource": {"resourceType": "Patient"}})",
                observation("59408-5", R"({"value": 95, "code": "%"})", R"(, "status": "entered-in-error")")}),
        kBerlin);
    EXPECT_EQ(read.format, "FHIR");
    ASSERT_TRUE(read.problems.empty()) << read.problems[0];
    EXPECT_EQ(read.ignored, 2u) << "blood pressure and the withdrawn reading";
    ASSERT_EQ(read.records.size(), 1u) << "heart rate and SpO2 of one instant make one record";
    EXPECT_EQ(read.records[0].heartrate, 64);
    EXPECT_EQ(read.records[0].spo2, 96);
    EXPECT_EQ(read.records[0].date, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30));
    EXPECT_TRUE(read.records[0].labels[0]) << "a note that names a label is that label";
}

TEST(HistoryFileReaderTest, ASingleObservationIsARecord)
{
    std::string single = observation("59408-5", R"({"value": 97.5, "code": "%"})");
    // The first colon follows "resource", so cutting there leaves the inner object plus the
    // entry's own closing brace, which pop_back() takes off.
    single = single.substr(single.find(':') + 1); // the resource without its entry
    single.pop_back();
    const auto read = readHistoryFile(single, kBerlin);
    ASSERT_TRUE(read.problems.empty()) << read.problems[0];
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].spo2, 97.5);
    EXPECT_EQ(read.records[0].heartrate, 0);
}

TEST(HistoryFileReaderTest, NamesEveryEntryThatCannotBeRead)
{
    const std::string header = "Date,Heart Rate,Saturation\n";
    // The array and the object stay open here, so each case that uses this prefix adds its records
    // and then "]}".
    const std::string json = R"({"format": "lumitra-history", "version": 1, "records": [)";
    const std::string good = R"({"date": "2024-03-20T15:30:00+01:00", "hr": 72, "spo2": 97, "labels": [false,false,false,false,false,false,false]})";
    const struct {
        const char* name;
        std::string contents;
        const char* problem;
    } cases[] = {
        {"empty file", "", "empty"},
        {"some other CSV", "when,pulse\n2024-03-20,72\n", "line 1: neither a Lumitra export"},
        {"date in another form", header + "20.03.2024 15:30,72,97\n", "line 2: '20.03.2024 15:30' is not a date"},
        {"not a number", header + "2024-03-20 15:30:00,seventy,97\n", "line 2: 'seventy' is not a number"},
        {"field missing", header + "2024-03-20 15:30:00,72\n", "line 2: not three fields"},
        {"quote left open", header + "\"2024-03-20 15:30:00,72,97\n", "line 2: not three fields"},
        {"SpO2 out of range", header + "2024-03-20 15:30:00,72,197\n", "line 2: SpO2 197 is not between"},
        {"control characters are escaped", header + "\x1b[31m,72,97\n", "'\\x1B[31m' is not a date"},
        {"broken JSON", "{\"format\": ", "not valid JSON"},
        {"deeply nested JSON", std::string(1000, '{'), "not valid JSON"},
        {"number beyond a double", R"({"format": "lumitra-history", "version": 1, "records": [{"hr": 1e999}]})", "not valid JSON"},
        {"foreign JSON", R"({"readings": []})", "neither a Lumitra history export"},
        {"newer JSON export", R"({"format": "lumitra-history", "version": 2, "records": []})", "newer than this Lumitra"},
        {"JSON date without offset", json + R"({"date": "2024-03-20T15:30:00", "hr": 72, "spo2": 97, "labels": [false,false,false,false,false,false,false]}]})",
         "record 1: \"date\" '2024-03-20T15:30:00': not a date and time with an offset"},
        {"JSON labels short", json + good + R"(, {"date": "2024-03-20T15:30:00Z", "hr": 72, "spo2": 97, "labels": [true]}]})",
         "record 2: \"labels\""},
        {"JSON heart rate as text", json + R"({"date": "2024-03-20T15:30:00Z", "hr": "72", "spo2": 97, "labels": []}]})",
         "record 1: \"hr\" or \"spo2\""},
        {"FHIR heart rate in another unit", bundle({observation("8867-4", R"({"value": 1.2, "code": "Hz"})")}),
         "entry 1: heart rate in 'Hz', not in /min"},
        {"FHIR SpO2 without a value", bundle({observation("59408-5", R"({"unit": "%"})")}),
         "entry 1: SpO2 observation without a valueQuantity number"},
        {"FHIR date only", bundle({R"({"resource": {"resourceType": "Observation", "code": {"coding": [{"system": "http://loinc.org", "code": "8867-4"}]}, "effectiveDateTime": "2024-03-20", "valueQuantity": {"value": 60}}})"}),
         "entry 1: effective date '2024-03-20'"},
        {"FHIR resource of another kind", R"({"resourceType": "Patient"})", "a FHIR 'Patient', not a Bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readHistoryFile(c.contents, kBerlin);
        ASSERT_FALSE(read.problems.empty());
        EXPECT_NE(read.problems[0].find(c.problem), std::string::npos) << read.problems[0];
    }
}

} // namespace
} // namespace lumitra::exchange
