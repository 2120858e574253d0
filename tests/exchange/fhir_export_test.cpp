/*
 * Exports measurement records and health samples as FHIR bundles, and records as history JSON, and
 * checks the text that comes out. The FHIR checks work mainly on the parsed tree: bundleOf parses
 * the text, resourcesOf picks resources in bundle order, and an observation is then found by its
 * index. The indexes follow from the input: the device first, then the records in turn, heart rate
 * before saturation and variability last. Several tests share someHistory, so a change to it moves
 * their indexes and expected values. The schema check writes bundles to files and hands them to a
 * Python script in a process of its own.
 */
#include "exchange/FhirExport.h"
#include "history/MeasurementRecord.h"
#include "exchange/HistoryJsonExport.h"
#include "testing/DetailRecords.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace lumitra::exchange {
namespace {

using Json = nlohmann::ordered_json;
using testing::localInstant;

// The zone has two offsets in a year, +01:00 in March before the change and +02:00 in July, so the
// expected dates show whether the offset is taken from the record's own date.
const platform::foundation::DeviceLocale kBerlin{"en_US", "Europe/Berlin"};

// A heart rate or saturation of 0 stands for a value that was not measured, and the export makes
// no observation of it. The labels are indexes: 0 is exported as "Resting" and 5 as "Sleep
// (Before)".
history::MeasurementRecord record(double heartrate, double spo2, platform::foundation::Instant date, std::initializer_list<int> labels = {})
{
    return testing::measurementRecord(heartrate, spo2, date, labels);
}

// Three records with four values that are not 0, so four observations: 0 and 1 are the first
// record's 72.4 and 97, 2 is the second's 95 and 3 is the third's 58. The tests below rely on this
// numbering.
std::vector<history::MeasurementRecord> someHistory()
{
    // The quarter second on the second record is there for the fraction in its date, which is
    // expected as "06:45:00.25" without trailing zeros.
    std::vector<history::MeasurementRecord> history = {
        record(72.4, 97, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30), {0}),
        record(0, 95, localInstant("Europe/Berlin", 2024, 7, 2, 6, 45) + std::chrono::microseconds(250000), {5}),
        record(58, 0, localInstant("Europe/Berlin", 2024, 7, 3, 22, 10))};
    // The second record is left without a grade and the third has no labels, so between them the
    // records cover both kinds of note together and each kind alone.
    history[0].grade = history::ResultGrade::Fair;
    history[2].grade = history::ResultGrade::Good;
    return history;
}

// The bundle as a tree, for the checks to look into.
Json bundleOf(const FhirExport& exported) { return Json::parse(exported.text); }

// Returns copies in bundle order. The bundle is const, and nlohmann's const operator[] does not
// add a missing key, so "entry", "resource" and "resourceType" have to be present.
std::vector<Json> resourcesOf(const Json& bundle, const char* type)
{
    std::vector<Json> found;
    for (const auto& entry : bundle["entry"])
        if (entry["resource"]["resourceType"] == type)
            found.push_back(entry["resource"]);
    return found;
}

// A set, so the order of the codings does not matter to the caller. A coding of another system
// fails the test but its code is still collected, since EXPECT_EQ does not stop the loop.
std::set<std::string> loincCodes(const Json& observation)
{
    std::set<std::string> codes;
    for (const auto& coding : observation["code"]["coding"]) {
        EXPECT_EQ(coding["system"], "http://loinc.org");
        codes.insert(coding["code"].get<std::string>());
    }
    return codes;
}

// What the FHIR R4 JSON schema says of the documents: one line per violation.
testing::ProcessResult validateWithSchema(const std::vector<Json>& documents)
{
    // Locals are destroyed after the return expression is evaluated, so the folder outlives the
    // run of the script that reads its files.
    testing::TemporaryDirectory folder;
    // LUMITRA_TEST_SOURCE_DIR has to be a string literal, as it is joined to the path after it by
    // the compiler. The schema comes first among the script's arguments and the documents follow
    // it.
    std::vector<std::string> command{"python3", LUMITRA_TEST_SOURCE_DIR "/exchange/validate_fhir.py",
                                     LUMITRA_TEST_SOURCE_DIR "/exchange/fhir-schema/fhir-r4-subset.schema.json"};
    for (size_t i = 0; i < documents.size(); ++i) {
        const auto file = folder.path() / ("bundle-" + std::to_string(i) + ".json");
        // The stream is a temporary, closed and flushed at the end of this statement. A named
        // stream still open when the script starts could leave it half a document.
        std::ofstream(file) << documents[i].dump(2);
        command.push_back(file.string());
    }
    return testing::runProcess(command);
}

TEST(FhirExportTest, EachValueIsAVitalSignsObservationWithItsCodeAndUnit)
{
    const FhirExport exported = fhirExportOfRecords(someHistory(), kBerlin);
    const Json bundle = bundleOf(exported);
    EXPECT_EQ(bundle["resourceType"], "Bundle");
    EXPECT_EQ(bundle["type"], "collection");
    const auto devices = resourcesOf(bundle, "Device");
    // Stops the test here on failure, because devices[0] is read in the loop below.
    ASSERT_EQ(devices.size(), 1u);
    const auto observations = resourcesOf(bundle, "Observation");
    // Has to stop the test too: the loop runs over the observations and indexes a table of four
    // rows, so a fifth observation would read past its end.
    ASSERT_EQ(observations.size(), 4u) << "a value of 0 is no observation";
    EXPECT_EQ(exported.counts.observations, 4u);

    // One row for an observation, in the order of the records. The second record has no heart rate
    // row because its heart rate is 0, and the third has no saturation row. A saturation carries
    // two LOINC codes on the one observation.
    const struct {
        std::set<std::string> codes;
        double value;
        const char* unit;
        const char* date;
    } expected[] = {
        {{"8867-4"}, 72.4, "/min", "2024-03-20T15:30:00+01:00"},
        {{"59408-5", "2708-6"}, 97, "%", "2024-03-20T15:30:00+01:00"},
        {{"59408-5", "2708-6"}, 95, "%", "2024-07-02T06:45:00.25+02:00"},
        {{"8867-4"}, 58, "/min", "2024-07-03T22:10:00+02:00"},
    };
    for (size_t i = 0; i < observations.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& observation = observations[i];
        EXPECT_EQ(loincCodes(observation), expected[i].codes);
        EXPECT_EQ(observation["status"], "final");
        EXPECT_EQ(observation["category"][0]["coding"][0]["system"],
                  "http://terminology.hl7.org/CodeSystem/observation-category");
        EXPECT_EQ(observation["category"][0]["coding"][0]["code"], "vital-signs");
        EXPECT_EQ(observation["effectiveDateTime"], expected[i].date);
        // JSON numbers are compared by value here, so it makes no difference whether the text says
        // 97 or 97.0.
        EXPECT_EQ(observation["valueQuantity"]["value"], expected[i].value);
        EXPECT_EQ(observation["valueQuantity"]["system"], "http://unitsofmeasure.org");
        EXPECT_EQ(observation["valueQuantity"]["code"], expected[i].unit);
        // The reference is the device's id behind "urn:uuid:", the same form as an entry's
        // fullUrl, which is how a reference is resolved inside a bundle.
        EXPECT_EQ(observation["device"]["reference"], "urn:uuid:" + devices[0]["id"].get<std::string>());
    }
}

TEST(FhirExportTest, LabelsAndTheGradeAreCodedNotesOnEveryObservationOfTheRecord)
{
    const auto observations = resourcesOf(bundleOf(fhirExportOfRecords(someHistory(), kBerlin)), "Observation");
    // Both observations come from the first record, heart rate and saturation, so both must carry
    // its label and its grade. The label notes come before the grade note.
    for (size_t i : {0u, 1u}) {
        ASSERT_EQ(observations[i]["note"].size(), 2u);
        const Json& note = observations[i]["note"][0];
        EXPECT_EQ(note["text"], "Resting");
        EXPECT_EQ(note["extension"][0]["valueCoding"]["code"], "resting");
        EXPECT_EQ(note["extension"][0]["valueCoding"]["system"], "https://lumitra.app/fhir/CodeSystem/label");
        const Json& grade = observations[i]["note"][1];
        EXPECT_EQ(grade["text"], "Quality grade: fair");
        EXPECT_EQ(grade["extension"][0]["url"], "https://lumitra.app/fhir/StructureDefinition/grade");
        EXPECT_EQ(grade["extension"][0]["valueCoding"]["code"], "fair");
        EXPECT_EQ(grade["extension"][0]["valueCoding"]["system"], "https://lumitra.app/fhir/CodeSystem/grade");
    }
    EXPECT_EQ(observations[2]["note"].size(), 1u) << "no grade, no grade note";
    EXPECT_EQ(observations[2]["note"][0]["text"], "Sleep (Before)");
    // The third record has no labels, so its grade moves up to be note 0. Code that looks for the
    // grade at a fixed index would miss it.
    ASSERT_EQ(observations[3]["note"].size(), 1u) << "a grade without labels";
    EXPECT_EQ(observations[3]["note"][0]["extension"][0]["valueCoding"]["code"], "good");
    // In FHIR an interpretation judges the value, such as high or low. The grade judges the
    // quality of the measurement, so it must not appear there.
    EXPECT_FALSE(observations[3].contains("interpretation"));
}

// An id is worked out from what the record holds, so that exporting again gives the same resources
// and not new ones. The steps below repeat the export, change the zone, change a value and repeat
// a record.
TEST(FhirExportTest, IdsFollowTheRecordsNotTheExport)
{
    const std::vector<history::MeasurementRecord> history = someHistory();
    const Json first = bundleOf(fhirExportOfRecords(history, kBerlin));
    // The whole trees are compared, so nothing that differs from run to run, such as the time of
    // the export or a random id, may go into the bundle.
    EXPECT_EQ(bundleOf(fhirExportOfRecords(history, kBerlin)), first) << "a second export is the same";
    // Entry 0 is the device, so entry 1 is the first observation. Its date is written as 15:30 at
    // +01:00 for Berlin and would be 23:30 at +09:00 for Tokyo; the id must come from the instant
    // and not from that text.
    EXPECT_EQ(bundleOf(fhirExportOfRecords(history, platform::foundation::DeviceLocale{"en_US", "Asia/Tokyo"}))["entry"][1]["fullUrl"],
              first["entry"][1]["fullUrl"])
        << "another time zone writes the same instant";

    std::vector<history::MeasurementRecord> changed = history;
    // The third record's heart rate goes from 58 to 59. Ahead of it in the bundle are the device,
    // two observations of the first record and one of the second, so entries 0 to 3 must stay and
    // entry 4 must change.
    changed[2] = record(59, 0, localInstant("Europe/Berlin", 2024, 7, 3, 22, 10));
    changed.push_back(changed[0]); // the same record twice
    const Json second = bundleOf(fhirExportOfRecords(changed, kBerlin));
    for (size_t entry = 0; entry < 4; ++entry)
        EXPECT_EQ(second["entry"][entry]["fullUrl"], first["entry"][entry]["fullUrl"]) << entry;
    EXPECT_NE(second["entry"][4]["fullUrl"], first["entry"][4]["fullUrl"]) << "a changed value, a new id";
    std::set<std::string> urls;
    // With the repeated record there are seven entries: the device, then 2, 1, 1 and 2
    // observations. An id used twice would make the set smaller than the bundle.
    for (const auto& entry : second["entry"]) {
        urls.insert(entry["fullUrl"].get<std::string>());
        EXPECT_EQ(entry["fullUrl"], "urn:uuid:" + entry["resource"]["id"].get<std::string>());
        // A UUID as text has 32 hexadecimal digits and four hyphens.
        EXPECT_EQ(entry["resource"]["id"].get<std::string>().size(), 36u);
    }
    EXPECT_EQ(urls.size(), second["entry"].size()) << "even the same record twice gets ids of its own";
}

// Three samples go in and two observations come out: the step count has no place in this export
// and is counted in leftOut instead of failing it.
TEST(FhirExportTest, HealthSamplesInPercentAndPerMinute)
{
    const platform::foundation::Instant start = localInstant("Europe/Berlin", 2024, 3, 20, 15, 30);
    const std::vector<platform::health::HealthSample> samples = {
        platform::health::HealthSample::of({std::string(platform::health::kOxygenSaturationType)}, platform::health::HealthQuantity::of(platform::health::HealthUnit::percent(), 0.97), start,
                         start),
        platform::health::HealthSample::of({std::string(platform::health::kHeartRateType)}, platform::health::HealthQuantity::of(platform::health::HealthUnit::fromString("count/min"), 64),
                         start, start + std::chrono::seconds(30)),
        platform::health::HealthSample::of({"HKQuantityTypeIdentifierStepCount"}, platform::health::HealthQuantity::of(platform::health::HealthUnit::fromString("count"), 10),
                         start, start),
    };
    const FhirExport exported = fhirExportOfSamples(samples, kBerlin);
    EXPECT_EQ(exported.counts.leftOut, 1u);
    const auto observations = resourcesOf(bundleOf(exported), "Observation");
    ASSERT_EQ(observations.size(), 2u);
    // The comparison is exact, so turning 0.97 into a percentage must not leave a rounding
    // remainder behind 97.
    EXPECT_EQ(observations[0]["valueQuantity"]["value"], 97.0) << "the store's fraction is a percentage in FHIR";
    EXPECT_EQ(observations[0]["valueQuantity"]["code"], "%");
    EXPECT_EQ(observations[1]["valueQuantity"]["code"], "/min");
    // This sample lasts 30 seconds, so it is dated by a period with both ends in the local zone
    // and not by a single instant.
    EXPECT_EQ(observations[1]["effectivePeriod"]["start"], "2024-03-20T15:30:00+01:00");
    EXPECT_EQ(observations[1]["effectivePeriod"]["end"], "2024-03-20T15:30:30+01:00");
}

// Checks bundles of records, of no records and of health samples against the schema, then damages
// a bundle that should pass, to show that the schema notices.
TEST(FhirExportTest, PassesTheFhirR4Schema)
{
    const platform::foundation::Instant start = localInstant("Europe/Berlin", 2024, 3, 20, 15, 30);
    const std::vector<platform::health::HealthSample> samples = {
        platform::health::HealthSample::of({std::string(platform::health::kHeartRateType)}, platform::health::HealthQuantity::of(platform::health::HealthUnit::fromString("count/min"), 64),
                         start, start + std::chrono::seconds(30))};
    auto history = someHistory();
    // The copy with a detail brings the variability observations into the checked bundle, and it
    // also repeats the first record's values.
    history.push_back(testing::withDetail(history[0], testing::steadyPulseDetail()));
    history[1].spo2Calibrated = true; // its observation has a method
    const Json records = bundleOf(fhirExportOfRecords(history, kBerlin));
    const Json empty = bundleOf(fhirExportOfRecords({}, kBerlin));
    const Json health = bundleOf(fhirExportOfSamples(samples, kBerlin));
    // One process checks the three files, bundle-0.json to bundle-2.json, so the exit code speaks
    // for all of them and the script's output is printed to tell them apart.
    const auto valid = validateWithSchema({records, empty, health});
    EXPECT_EQ(valid.exitCode, 0) << valid.output << valid.errors;

    // The schema is read and applied: faults of the kind an export could make are caught.
    const struct {
        // The faults are made in entry 1, the first observation after the device. The long id has
        // 65 letters, one more than FHIR allows; the letters themselves are permitted, so the
        // length alone is wrong.
        const char* fault;
        std::function<void(Json&)> make;
    } faults[] = {
        {"unknown status", [](Json& b) { b["entry"][1]["resource"]["status"] = "done"; }},
        {"misspelt field", [](Json& b) { b["entry"][1]["resource"]["valueQuantiy"] = b["entry"][1]["resource"]["valueQuantity"]; }},
        {"value as text", [](Json& b) { b["entry"][1]["resource"]["valueQuantity"]["value"] = "72"; }},
        {"id too long", [](Json& b) { b["entry"][1]["resource"]["id"] = std::string(65, 'a'); }},
    };
    for (const auto& fault : faults) {
        // A fresh copy for each fault, so that the faults do not pile up and each has to be caught
        // by itself.
        Json broken = records;
        fault.make(broken);
        // A script that could not start would give a non-zero code as well; the run expected to
        // return 0 above is what tells the two cases apart.
        EXPECT_NE(validateWithSchema({broken}).exitCode, 0) << fault.fault;
    }
}

// The ids of records met more than once are told apart by occurrence in
// history order, wherever the repeats are: next to each other, far apart,
// or out of date order; a record with the same date but other values is a
// record of its own.
TEST(FhirExportTest, RepeatedRecordsGetTheSameIdsWhereverTheRepeatsAre)
{
    const auto at = [](int day) { return localInstant("Europe/Berlin", 2024, 3, day, 8, 0); };
    const auto a = record(72, 97, at(10), {0});
    // Differs from a in the heart rate alone. Its saturation has the same date and value as a's,
    // so an id drawn from that observation by itself would wrongly count it as a repeat.
    const auto sameDate = record(73, 97, at(10), {0});
    const auto later = record(60, 95, at(20));
    // Entry 0 is the device. The records used here have both values, so record n, counted from 0,
    // has entries 1 + 2n and 2 + 2n.
    const auto urlsOf = [](const std::vector<history::MeasurementRecord>& history) {
        std::vector<std::string> urls;
        const Json bundle = bundleOf(fhirExportOfRecords(history, kBerlin));
        for (const auto& entry : bundle["entry"])
            urls.push_back(entry["fullUrl"].get<std::string>());
        return urls;
    };
    const auto adjacent = urlsOf({a, a, a});
    ASSERT_EQ(adjacent.size(), 7u); // the device, then two observations a record
    EXPECT_EQ(std::set<std::string>(adjacent.begin(), adjacent.end()).size(), 7u);
    const auto single = urlsOf({a});
    // The first three entries include the device, so its URL must not depend on how many records
    // are exported.
    EXPECT_EQ(std::vector<std::string>(adjacent.begin(), adjacent.begin() + 3), single) << "the first is as it was alone";

    // The same three, with others between and out of date order.
    const auto apart = urlsOf({a, later, sameDate, a, later, a});
    // The record a stands at positions 0, 3 and 5, which by 1 + 2n gives entries 1, 7 and 11, with
    // the saturation after each.
    const std::vector<std::string> as = {apart[1], apart[2], apart[7], apart[8], apart[11], apart[12]};
    EXPECT_EQ(as, std::vector<std::string>(adjacent.begin() + 1, adjacent.end()));
    // The record sameDate is at position 2 of the mixed history, so its entries are 5 and 6. They
    // must equal those of an export holding nothing else, which starts them at 1.
    const auto alone = urlsOf({sameDate});
    EXPECT_EQ(std::vector<std::string>(apart.begin() + 5, apart.begin() + 7), std::vector<std::string>(alone.begin() + 1, alone.end()))
        << "the same date with other values is not a repeat";
}

// SDNN under its LOINC code and RMSSD under ours, each an Observation of
// its own in ms beside the record's heart rate, with the labels and what
// the figures rest on as notes; none where the detail does not show them.
TEST(FhirExportTest, VariabilityIsTwoObservationsInMillisecondsWhereItIsShown)
{
    const history::MeasurementRecord plain = record(72, 97, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30), {0});
    auto graded = testing::steadyPulseDetail();
    graded.variabilityGrade = history::ResultGrade::Fair;
    const Json bundle = bundleOf(fhirExportOfRecords({testing::withDetail(plain, graded)}, kBerlin));
    const auto observations = resourcesOf(bundle, "Observation");
    // Heart rate, saturation, SDNN and RMSSD, in that order. The check comes before the references
    // below, which need indexes 2 and 3 to exist.
    ASSERT_EQ(observations.size(), 4u);
    const Json& sdnn = observations[2];
    const Json& rmssd = observations[3];
    EXPECT_EQ(sdnn["code"]["coding"],
              Json::parse(R"json([{"system": "http://loinc.org", "code": "80404-7",
                                   "display": "R-R interval.standard deviation (Heart rate variability)"}])json"));
    EXPECT_EQ(rmssd["code"]["coding"][0]["system"], "https://lumitra.app/fhir/CodeSystem/hrv");
    EXPECT_EQ(rmssd["code"]["coding"][0]["code"], "rmssd");
    EXPECT_EQ(rmssd["code"]["text"], "Heart rate variability (RMSSD)");
    // Both numbers are doubles so that the two pairs have one type, which the braced list needs;
    // an integer in one of them would not compile. The pairs hold copies of the observations.
    for (const auto& [observation, value] : {std::pair{sdnn, 42.5}, std::pair{rmssd, 31.25}}) {
        EXPECT_EQ(observation["valueQuantity"],
                  Json({{"value", value}, {"unit", "ms"}, {"system", "http://unitsofmeasure.org"}, {"code", "ms"}}));
        EXPECT_EQ(observation["status"], "final");
        EXPECT_FALSE(observation.contains("category")); // not a vital sign of the profile
        EXPECT_EQ(observation["effectiveDateTime"], "2024-03-20T15:30:00+01:00");
        EXPECT_EQ(observation["device"], observations[0]["device"]);
        // The label and what the figures rest on. The record itself has no grade, so there is no
        // quality note; the "fair" in the second note is the variability's own grade.
        ASSERT_EQ(observation["note"].size(), 2u);
        EXPECT_EQ(observation["note"][0]["text"], "Resting");
        EXPECT_EQ(observation["note"][1]["text"], "From 24 clean beat intervals, graded fair");
    }
    EXPECT_NE(sdnn["id"], rmssd["id"]);

    // Frames too slow to time beats finely, or no detail: the record's
    // bundle is what it was, byte for byte.
    const std::string plainBundle = fhirExportOfRecords({plain}, kBerlin).text;
    // The detail at 15 frames a second is present but shows no variability. As the texts are equal
    // with their ids, such a detail must not enter into the ids either.
    EXPECT_EQ(fhirExportOfRecords({testing::withDetail(plain, testing::steadyPulseDetail(15.0))}, kBerlin).text,
              plainBundle);
}

// The JSON export adds "detail" to a record that has one and leaves every
// other record's bytes as they were.
TEST(HistoryJsonExportTest, ADetailIsAnEntryOfItsRecordAlone)
{
    const history::MeasurementRecord plain = record(72.4, 97, localInstant("Europe/Berlin", 2024, 3, 20, 15, 30), {0});
    const std::string plainExport = historyJsonExport({plain}, kBerlin);
    // Compares the whole text, which also fixes the order of the keys, the indentation, the
    // newline at the end and 97 being written as 97.0. The labels are a row of seven flags, and
    // label 0 sets the first.
    EXPECT_EQ(plainExport, R"({
  "format": "lumitra-history",
  "version": 1,
  "records": [
    {
      "date": "2024-03-20T15:30:00+01:00",
      "hr": 72.4,
      "spo2": 97.0,
      "labels": [
        true,
        false,
        false,
        false,
        false,
        false,
        false
      ]
    }
  ]
}
)");
    auto detail = testing::steadyPulseDetail();
    detail.variabilityGrade = history::ResultGrade::Good;
    detail.gradeConcerns = {"moved"};
    // The same record goes in twice, without and with its detail, so that the first can be
    // compared with the export of it alone.
    const auto both = Json::parse(historyJsonExport({plain, testing::withDetail(plain, detail)}, kBerlin));
    EXPECT_EQ(both["records"][0], Json::parse(plainExport)["records"][0]);
    const Json& exported = both["records"][1]["detail"];
    EXPECT_EQ(exported["framesPerSecond"], 30.0);
    EXPECT_EQ(exported["pulseSeconds"], 16.0);
    EXPECT_EQ(exported["pulse"].size(), 128u);
    // The float nearest 0.2 becomes about 0.200000003 when widened to a double, which would not
    // equal 0.2, so the export must not write the widened value.
    EXPECT_EQ(exported["beats"][0], 0.2); // the stored float, in its shortest form
    EXPECT_EQ(exported["heartrates"][0], Json({{"seconds", 17.0}, {"bpm", 75.0}}));
    EXPECT_EQ(exported["gradeConcerns"], Json({"moved"}));
    EXPECT_EQ(exported["hrv"], Json({{"sdnn", 42.5}, {"rmssd", 31.25}, {"intervals", 24}, {"grade", "good"}}));

    // In this format a variability that is not shown is a null under "hrv", whereas the FHIR
    // bundle has no observation for it.
    const auto slow = Json::parse(historyJsonExport({testing::withDetail(plain, testing::steadyPulseDetail(15.0))}, kBerlin));
    EXPECT_TRUE(slow["records"][0]["detail"]["hrv"].is_null());
}

} // namespace
} // namespace lumitra::exchange
