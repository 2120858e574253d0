// `lumitra history show N`: one record with what its measurement kept.
#include "history/HistoryStore.h"
#include "testing/DetailRecords.h"
#include "testing/HistoryRecords.h"
#include "testing/LocalTime.h"
#include "testing/ProcessRunner.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumitra::cli {
namespace {

using testing::measurementRecord;
using testing::steadyPulseDetail;
using testing::withDetail;

// Fills a store directly through HistoryStore, then reads it back through the command line, so the
// tests can use exact values that a real measurement wouldn't give.
class CliHistoryShowTest : public ::testing::Test {
protected:
    // The store takes its records oldest first while `history show` counts from the newest, so the
    // last record passed here becomes position 1.
    CliHistoryShowTest()
    {
        // Oldest first: position 3 an older version's record, 2 one at 15
        // frames a second, 1 a graded one at 30.
        auto slow = steadyPulseDetail(15.0);
        // Without these two figures the JSON has a null `hrv`, and the text gives the frame rate
        // as the reason.
        slow.sdnn.reset();
        slow.rmssd.reset();
        auto graded = steadyPulseDetail();
        graded.variabilityGrade = history::ResultGrade::Fair;
        // One concern has wording in the text output and the other is unknown to it, which lets
        // the tests check how each form treats a code it has no words for.
        graded.gradeConcerns = {"moved", "a-later-concern"};
        // The `{0}` is a list of label indexes; index 0 appears as "Resting" in both outputs.
        auto newest = withDetail(measurementRecord(72, 97, testing::localInstant("UTC", 2024, 3, 19, 8, 30), {0}), graded);
        newest.grade = history::ResultGrade::Fair;
        history::HistoryStore(*stored).replaceAll(
            {measurementRecord(61, 95, testing::localInstant("UTC", 2024, 3, 17, 8, 30)),
             withDetail(measurementRecord(116, 98, testing::localInstant("UTC", 2024, 3, 18, 8, 30)), slow), newest});
    }

    testing::ProcessResult run(std::vector<std::string> arguments) const
    {
        // The binary goes to the front and the data folder to the end, around the arguments under
        // test.
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", stored.data().path().string()});
        return testing::runProcess(arguments);
    }

    // Owns the data folder that the constructor writes and `run` reads, so both work on the same
    // store.
    testing::TestDefaults stored;
};

// Checks for fragments that must appear and fragments that must not, since a missing grade or
// variability should drop its line instead of printing a blank value.
TEST_F(CliHistoryShowTest, TextShowsTheDetailTheGradeAndWhyAndTheVariabilityOnlyWhereItIsShown)
{
    // The beat spacing follows from the rate: 60000 ms / 72 = 833 ms. The unknown concern must
    // stay out of the text.
    const struct {
        const char* position;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    } cases[] = {
        {"1",
         {"Measurement 1 of 3", "Heart rate  72 bpm", "SpO2        97%", "Grade       fair: the finger moved\n",
          "Labels      Resting", "Pulse of the last 16.0 s, 19 beats 833 ms apart:", "^",
          "Heart rate over time (seconds measured, beats a minute): 72 to 75", "17 s  75", "26 s  72",
          "Frame rate  30.0 a second",
          "HRV         SDNN 42 ms, RMSSD 31 ms, from 24 clean beat intervals, graded fair"},
         {"a-later-concern"}},
        {"2",
         {"Measurement 2 of 3", "116 bpm", "Frame rate  15.0 a second",
          "HRV         not shown: the frames came 15 a second, and beat-to-beat timing needs at least 25"},
         {"Grade", "SDNN"}},
        {"3", {"Measurement 3 of 3", "61 bpm", "No detail: the record was stored by an older version or imported."},
         {"Pulse", "HRV", "Grade"}},
    };
    // ASSERT ends the test at a failed command, while the EXPECT checks report each fragment that
    // is wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const auto shown = run({"history", "show", c.position});
        ASSERT_EQ(shown.exitCode, 0) << shown.errors;
        for (const auto& text : c.shown)
            EXPECT_NE(shown.output.find(text), std::string::npos) << text << "\n" << shown.output;
        for (const auto& text : c.notShown)
            EXPECT_EQ(shown.output.find(text), std::string::npos) << text << "\n" << shown.output;
    }
}

// The JSON is meant for programs, so it keeps what the text leaves out or rounds.
TEST_F(CliHistoryShowTest, JsonIsOneObjectWithTheDetailAndWhetherTheVariabilityIsShown)
{
    const auto newest = run({"history", "show", "1", "--json"});
    ASSERT_EQ(newest.exitCode, 0) << newest.errors;
    const auto json = nlohmann::json::parse(newest.output);
    EXPECT_EQ(json["position"], 1);
    EXPECT_EQ(json["hr"], 72.0);
    EXPECT_EQ(json["labels"], nlohmann::json({"Resting"}));
    EXPECT_EQ(json["grade"], "fair");
    EXPECT_EQ(json["hrvShown"], "shown");
    EXPECT_EQ(json["detail"]["pulse"].size(), 128u);
    EXPECT_EQ(json["detail"]["beats"].size(), 19u);
    EXPECT_EQ(json["detail"]["heartrates"].size(), 10u);
    // Both concerns are kept here, including the one the text omits.
    EXPECT_EQ(json["detail"]["gradeConcerns"], nlohmann::json({"moved", "a-later-concern"}));
    // The stored 42.5 comes through unrounded, where the text shows 42 ms.
    EXPECT_EQ(json["detail"]["hrv"]["sdnn"], 42.5);
    EXPECT_EQ(json["detail"]["hrv"]["grade"], "fair");

    // A value that doesn't exist is null, and `hrvShown` carries the reason as a code:
    // "slow-frames" for 15 frames a second, "no-detail" for a record without any.
    const auto slow = nlohmann::json::parse(run({"history", "show", "2", "--json"}).output);
    EXPECT_EQ(slow["hrvShown"], "slow-frames");
    EXPECT_TRUE(slow["detail"]["hrv"].is_null());
    EXPECT_TRUE(slow["grade"].is_null());
    const auto old = nlohmann::json::parse(run({"history", "show", "3", "--json"}).output);
    EXPECT_EQ(old["hrvShown"], "no-detail");
    EXPECT_TRUE(old["detail"].is_null());
}

// Positions run from 1 to the number of records, so with three stored both 0 and 4 are refused, as
// is anything that isn't a number.
TEST_F(CliHistoryShowTest, APositionThatIsNoRecordIsAUsageError)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"history", "show"}, "show needs a POSITION"},
        {{"history", "show", "4"}, "no record at position '4' (there are 3)"},
        {{"history", "show", "0"}, "no record at position '0'"},
        {{"history", "show", "first"}, "no record at position 'first'"},
        {{"history", "show", "1", "2"}, "unknown or extra argument '2'"},
        {{"history", "show", "1", "--csv"}, "--csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto refused = run(c.arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.errors.find(c.message), std::string::npos) << refused.errors;
        // Errors go to the error stream alone, so a script reading the output gets nothing instead
        // of half a result.
        EXPECT_TRUE(refused.output.empty()) << refused.output;
    }
}

} // namespace
} // namespace lumitra::cli
