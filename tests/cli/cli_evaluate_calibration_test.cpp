// `lumitra evaluate`'s SpO2 baseline and replayed calibration, from the
// command line: what it refuses, and where the figures land in its JSON.
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace lumitra::cli {
namespace {

// Runs `lumitra evaluate` on a made recording. The folder lives as long as the test, so a trace
// written once by ownTrace() serves the later runs too, and the program's own data lies in a
// subfolder of it.
class EvaluateCalibrationTest : public ::testing::Test {
protected:
    testing::ProcessResult lumitra(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", (folder / "data").string()});
        return testing::runProcess(arguments);
    }

    // 130 s of a 72 bpm fingertip at 30 frames a second, with a reference
    // that reads 97 % for a minute and 88 % after.
    std::string ownTrace()
    {
        std::ofstream trace(folder / "finger.csv");
        trace << "R,G,B\n";
        for (int frame = 0; frame < 130 * 30; ++frame) {
            // 1.2 beats a second are 72 a minute, so a beat lasts 30 / 1.2 = 25 frames.
            const double pulse = std::sin(2 * std::numbers::pi * 1.2 * frame / 30.0);
            // The swing is 2 / 200 = 1 % of the red level, and 2 % of green (1.2 / 60) and blue
            // (0.6 / 30). These shares stay the same throughout, so the fall of the reference from
            // 97 to 88 cannot be seen in the frames.
            trace << 200 + 2 * pulse << "," << 60 + 1.2 * pulse << "," << 30 + 0.6 * pulse << "\n";
        }
        std::ofstream reference(folder / "finger.reference.csv");
        reference << "SpO2,Pulse\n";
        for (int second = 0; second < 130; ++second)
            reference << (second < 60 ? 97 : 88) << ",72\n";
        // The folder, not the file, is handed to evaluate; the reference lies beside the trace and
        // is not counted as a recording of its own. Both streams are closed on return, so the
        // files are complete before a command reads them.
        return folder.path().string();
    }

    testing::TemporaryDirectory folder;
};

TEST_F(EvaluateCalibrationTest, RefusesACalibrationItCannotReplay)
{
    // The folder holds no recording here, so the refusals have to come from the arguments.
    const auto path = folder.path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned;
    };
    // A 0 is refused with the same words as a text that is no number. 90 is too long although no
    // --limit is given, so the limit that holds by default counts.
    const std::vector<Case> cases = {
        {{"evaluate", path, "--calibrate-first", "0", "--every", "60"}, "--calibrate-first needs a number"},
        {{"evaluate", path, "--calibrate-first", "sixty", "--every", "60"}, "--calibrate-first needs a number"},
        {{"evaluate", path, "--calibrate-first", "30"}, "--calibrate-first needs --every"},
        {{"evaluate", path, "--calibrate-first", "90", "--every", "60"}, "at most --limit seconds"},
        {{"evaluate", path, "--calibrate-first", "30", "--every", "60", "--only", "hr"}, "--only hr"},
        {{"evaluate", "--sweep", path, "--calibrate-first", "30"}, "--sweep"},
        {{"evaluate", path, "--grid", "grid.json"}, "--grid belongs to --sweep"},
    };
    for (const auto& c : cases) {
        const auto result = lumitra(c.arguments);
        // Indexes 2 and 3 need at least four arguments, which the shortest cases just have.
        SCOPED_TRACE(c.arguments[2] + " " + c.arguments[3]);
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.mentioned), std::string::npos) << result.errors;
    }
}

TEST_F(EvaluateCalibrationTest, TheSummarySaysWhichCalibrationItReplayedBesideTheBaseline)
{
    const auto result = lumitra({"evaluate", ownTrace(), "--every", "60", "--calibrate-first", "60", "--folds", "3",
                                 "--json"});
    // Stops here on failure, since parsing output that is no JSON would throw and hide the
    // program's error text.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto summary = nlohmann::json::parse(result.output)["summary"];
    ASSERT_TRUE(summary["spo2"].contains("baseline"));
    EXPECT_TRUE(summary["spo2"].contains("falseAlarms"));
    EXPECT_TRUE(summary["spo2"]["hypoxaemia"].contains("sensitivity"));
    const auto calibration = summary["spo2Calibration"];
    EXPECT_EQ(calibration["firstSeconds"], 60.0);
    EXPECT_EQ(calibration["recordings"], 1);
    for (const char* fit : {"offsetOnly", "populationSlope", "holdingTheReading"})
        EXPECT_TRUE(calibration[fit].contains("mae")) << fit;
    EXPECT_TRUE(calibration["populationSlope"].contains("slopeByFold"));

    // Without the option the summary has no calibration.
    const auto plain = lumitra({"evaluate", folder.path().string(), "--json"});
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;
    EXPECT_FALSE(nlohmann::json::parse(plain.output)["summary"].contains("spo2Calibration"));
}

// The values scored are the estimator's own whatever the row shows; the
// summary says what a measurement without a calibration shows of them: none
// with the shipped rows, all of them with rows that show their estimates.
TEST_F(EvaluateCalibrationTest, TheSummarySaysWhatIsShownWithoutACalibration)
{
    const auto shipped = lumitra({"evaluate", ownTrace(), "--every", "60", "--folds", "2", "--json"});
    ASSERT_EQ(shipped.exitCode, 0) << shipped.errors;
    const auto spo2 = nlohmann::json::parse(shipped.output)["summary"]["spo2"];
    // A start at 120 s would have just 10 s of the 130 left, and is not among the values compared.
    EXPECT_EQ(spo2["compared"], 2) << spo2; // at 0 and 60 s
    EXPECT_EQ(spo2["shownUncalibrated"],
              (nlohmann::json{{"values", 0}, {"falseAlarms", 0}, {"withheld", "needs-calibration"}}));
    const auto text = lumitra({"evaluate", folder.path().string(), "--every", "60", "--folds", "2"});
    EXPECT_NE(text.output.find("SpO2 shown without a calibration: none (the row needs a calibration on the camera"),
              std::string::npos)
        << text.output;

    // The same rows, shown as they are.
    const auto settings = folder / "settings";
    std::filesystem::create_directories(settings);
    const auto resources = std::filesystem::path(LUMITRA_TEST_SOURCE_DIR) / ".." / "resources";
    for (const char* name : {"HeartrateSettings.json", "CameraSettings.json", "Spo2Settings.json"}) {
        std::ifstream in(resources / name);
        std::string rows((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Erases the exact text, with its comma and space, until none is left, so the JSON stays
        // valid. Rows written with other spacing would keep the flag, and the count of shown
        // values below would then not be 2.
        for (std::size_t at; (at = rows.find("\"needsCalibration\": true, ")) != std::string::npos;)
            rows.erase(at, std::string_view("\"needsCalibration\": true, ").size());
        std::ofstream(settings / name) << rows;
    }
    const auto shown = lumitra(
        {"evaluate", folder.path().string(), "--every", "60", "--folds", "2", "--json", "--settings", settings.string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    const auto shownSpo2 = nlohmann::json::parse(shown.output)["summary"]["spo2"];
    EXPECT_EQ(shownSpo2["mae"], spo2["mae"]); // the same values scored
    // Both compared values are shown now, so the false alarms among them are the full count and
    // nothing is named as withheld.
    EXPECT_EQ(shownSpo2["shownUncalibrated"]["values"], 2);
    EXPECT_EQ(shownSpo2["shownUncalibrated"]["falseAlarms"], spo2["falseAlarms"]);
    EXPECT_TRUE(shownSpo2["shownUncalibrated"]["withheld"].is_null());
}

} // namespace
} // namespace lumitra::cli
