/*
 * Runs the command-line binary as a child process and checks that measured records survive being
 * exported, imported and backed up, that bad files are refused without changing the history, and
 * that exports can be filtered. Each test gets a new temporary folder, and each data folder inside
 * it acts as a separate user. Records come from measuring a synthesised video. The JSON listing of
 * a data folder then serves as the reference that later listings must equal as text.
 */
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace lumitra::cli {
namespace {

using testing::ProcessResult;

// The command line as a user runs it, in a data folder of its own.
class CliExchangeTest : public ::testing::Test {
protected:
    // The data folder is a parameter because the tests move records between several of them;
    // `measured` holds the source history and the others start empty.
    ProcessResult run(const std::filesystem::path& data, std::vector<std::string> arguments) const
    {
        // `env` sets the zone for the child process only, so times without an offset, such as
        // those in a CSV, don't depend on the zone of the machine running the test.
        arguments.insert(arguments.begin(), {"env", "TZ=Europe/Berlin", LUMITRA_CLI_BINARY});
        arguments.insert(arguments.end(), {"--data-dir", data.string()});
        return testing::runProcess(arguments);
    }
    // The history as `history list --json` shows it.
    std::string listed(const std::filesystem::path& data) const
    {
        // A failed listing is recorded but doesn't stop the test, since ASSERT macros can't be
        // used in a function that returns a value.
        const auto result = run(data, {"history", "list", "--json"});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return result.output;
    }
    std::string file(const char* name) const { return (folder.path() / name).string(); }
    // A video of the user's own fingertip, as `lumitra synth` writes one,
    // made once per test: the sample's measurements are never stored.
    std::string ownVideo() const
    {
        // The file's existence is the cache: the first call synthesises the video and later calls
        // in the same test reuse it.
        const std::string video = file("own-72bpm.mp4");
        if (!std::filesystem::exists(video)) {
            const auto made = run(measured, {"synth", "--seconds", "40", "-o", video});
            EXPECT_EQ(made.exitCode, 0) << made.errors;
        }
        return video;
    }

    testing::TemporaryDirectory folder;
    // Must stay declared after `folder`, because members are initialised in declaration order and
    // this path is built from it.
    std::filesystem::path measured = folder.path() / "measured";
};

TEST_F(CliExchangeTest, MeasuredHistoryComesBackFromEveryExportAndTheBackup)
{
    // Three records give positions 1 to 3 for the labels below, and `--health allow` gives the
    // health export samples to write.
    for (int i = 0; i < 3; ++i) {
        const auto measurement = run(measured, {"measure", "--video", ownVideo(), "--health", "allow"});
        ASSERT_EQ(measurement.exitCode, 0) << measurement.errors;
        EXPECT_NE(measurement.output.find("\ngrade: good\n"), std::string::npos) << measurement.output;
    }
    ASSERT_EQ(run(measured, {"history", "label", "1", "resting"}).exitCode, 0);
    ASSERT_EQ(run(measured, {"history", "label", "3", "sleep-after", "active"}).exitCode, 0);
    for (const auto& exported : {std::vector<std::string>{"history", "export", "--json", file("history.json")},
                                 {"history", "export", "--fhir", file("history.fhir.json")},
                                 {"history", "export", "--csv", file("history.csv")},
                                 {"health", "export", "--fhir", file("health.fhir.json")},
                                 {"backup", file("lumitra.backup")}}) {
        const auto result = run(measured, exported);
        ASSERT_EQ(result.exitCode, 0) << exported[1] << ": " << result.errors;
    }
    // Taken after labelling, so the equality checks below also cover the labels.
    const std::string history = listed(measured);
    // The grades go along too: the bundled sample is a clean pulse.
    EXPECT_EQ(nlohmann::json::parse(history)[0]["grade"], "good") << history;

    for (const char* name : {"history.json", "history.fhir.json"}) {
        SCOPED_TRACE(name);
        // Each format is imported into its own empty data folder; in a shared one the second
        // format would find the records already there.
        const auto fresh = folder.path() / (std::string("import-") + name);
        const auto imported = run(fresh, {"history", "import", file(name)});
        ASSERT_EQ(imported.exitCode, 0) << imported.errors;
        EXPECT_NE(imported.output.find("3 added"), std::string::npos) << imported.output;
        EXPECT_EQ(listed(fresh), history);
        // Importing the same file twice must recognise all three records as duplicates and leave
        // the listing as it was.
        const auto again = run(fresh, {"history", "import", file(name)});
        EXPECT_NE(again.output.find("0 added, 3 already in the history"), std::string::npos) << again.output;
        EXPECT_EQ(listed(fresh), history);
    }
    const auto restored = folder.path() / "restored";
    const auto restore = run(restored, {"restore", file("lumitra.backup")});
    ASSERT_EQ(restore.exitCode, 0) << restore.errors;
    EXPECT_EQ(listed(restored), history);
    // No measurement was made in this folder, so the samples exported here can only come from the
    // backup.
    const auto healthAgain = run(restored, {"health", "export", "--fhir", file("restored-health.fhir.json")});
    ASSERT_EQ(healthAgain.exitCode, 0) << healthAgain.errors;
    // Comparing parsed documents ignores whitespace and the order of keys, but the order of the
    // entries still counts.
    std::ifstream before(file("health.fhir.json")), after(file("restored-health.fhir.json"));
    EXPECT_EQ(nlohmann::json::parse(after), nlohmann::json::parse(before)) << "the same samples, the same ids";

    const auto valid = testing::runProcess({"python3", LUMITRA_TEST_SOURCE_DIR "/exchange/validate_fhir.py",
                                            LUMITRA_TEST_SOURCE_DIR "/exchange/fhir-schema/fhir-r4-subset.schema.json",
                                            file("history.fhir.json"), file("health.fhir.json")});
    EXPECT_EQ(valid.exitCode, 0) << valid.output << valid.errors;
}

TEST_F(CliExchangeTest, BadFilesAreNamedAndChangeNothing)
{
    ASSERT_EQ(run(measured, {"measure", "--video", ownVideo(), "--health", "deny"}).exitCode, 0);
    const std::string history = listed(measured);
    std::ofstream(file("bad.csv")) << "Date,Heart Rate,Saturation\n2024-03-20 15:30:00,72,97\nyesterday,70,98\n";
    std::ofstream(file("bad.json")) << R"({"format": "lumitra-history", "version": 1, "records": [{"date": 5}]})";
    std::ofstream(file("bad.fhir.json")) << R"({"resourceType": "Bundle", "entry": [{"resource":
        {"resourceType": "Observation", "code": {"coding": [{"system": "http://loinc.org", "code": "8867-4"}]},
         "valueQuantity": {"value": 70, "code": "/min"}}}]})";
    std::ofstream(file("bad.backup")) << "SQLite format 3";
    const struct {
        std::vector<std::string> arguments;
        int exitCode; // 2: bad input, 1: a failure of ours
        const char* message;
    } cases[] = {
        {{"history", "import", file("bad.csv")}, 2, "line 3: 'yesterday' is not a date"},
        {{"history", "import", file("bad.json")}, 2, "record 1: \"date\" is missing or not a text"},
        {{"history", "import", file("bad.fhir.json")}, 2, "entry 1: heart rate observation without an effectiveDateTime"},
        {{"history", "import", file("missing.csv")}, 2, "missing.csv"},
        {{"restore", file("bad.backup")}, 2, "nothing was restored"},
        {{"history", "export", "--fhir", file("no-folder/out.json")}, 1, "cannot write"},
        {{"backup", file("no-folder/lumitra.backup")}, 1, "no backup was written"},
        {{"health", "export", "--fhir", file("out.json"), "--label", "resting"}, 2, "keeps no labels"},
    };
    // The listing is compared after each command, so a partial import shows up at the case that
    // caused it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const auto result = run(measured, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(listed(measured), history);
    }
    const auto skipped = run(measured, {"history", "import", "--skip-bad", file("bad.csv")});
    EXPECT_EQ(skipped.exitCode, 0) << skipped.errors;
    EXPECT_NE(skipped.output.find("1 added"), std::string::npos) << skipped.output;
}

TEST_F(CliExchangeTest, ExportsTakeThePeriodAndLabelOfTheCharts)
{
    // Two records are measured and only one is labelled, so a filter that did nothing would export
    // two.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(run(measured, {"measure", "--video", ownVideo(), "--health", "deny"}).exitCode, 0);
    ASSERT_EQ(run(measured, {"history", "label", "1", "working"}).exitCode, 0);
    const auto labelled = run(measured, {"history", "export", "--json", file("working.json"), "--label", "working",
                                         "--period", "week"});
    ASSERT_EQ(labelled.exitCode, 0) << labelled.errors;
    std::ifstream in(file("working.json"));
    const auto document = nlohmann::json::parse(in);
    ASSERT_EQ(document["records"].size(), 1u);
    // Labels are exported as truth values by index, and "working" is the one at index 2.
    EXPECT_TRUE(document["records"][0]["labels"][2]);
    // An unknown period or label is a usage error, not an empty export.
    EXPECT_EQ(run(measured, {"history", "export", "--fhir", file("x.json"), "--period", "year"}).exitCode, 2);
    EXPECT_EQ(run(measured, {"history", "export", "--fhir", file("x.json"), "--label", "lunch"}).exitCode, 2);
}

} // namespace
} // namespace lumitra::cli
