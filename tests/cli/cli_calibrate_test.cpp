// `lumitra calibrate`: what it refuses (storing nothing), that a camera's
// calibration applies to that camera's later measurements and to no other,
// where a calibrated SpO2 is marked, and that it goes with a backup.
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace lumitra::cli {
namespace {

// The video is made once for the whole suite, as each use of the command starts a process. The
// data folder is new for every test, so no calibration or history passes from one test to the
// next.
class CalibrateCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder can be made and deleted at fixed points of the suite.
        videoFolder_ = new testing::TemporaryDirectory;
        // A fingertip at 72 bpm, as `lumitra synth` films one.
        const auto made = testing::runProcess({LUMITRA_CLI_BINARY, "synth", "--seconds", "40", "-o", video(), "--data-dir",
                                               (videoFolder_->path() / "data").string()});
        // Even this run gets a data folder of its own, which keeps it out of the user's data.
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        // The same light without a pulse: no SpO2 to calibrate with.
        std::ofstream flat(videoFolder_->path() / "flat.csv");
        // 40 * 30 = 1200 equal rows. A signal that does not vary has no pulse, and SpO2 cannot be
        // worked out from it.
        flat << "R,G,B\n";
        for (int frame = 0; frame < 40 * 30; ++frame)
            flat << "200,60,30\n";
    }
    static void TearDownTestSuite()
    {
        delete videoFolder_;
        // Cleared so that the pointer does not keep the address of a deleted folder if the suite
        // is set up again.
        videoFolder_ = nullptr;
    }
    static std::string video() { return (videoFolder_->path() / "finger.mp4").string(); }
    static std::string flatTrace() { return (videoFolder_->path() / "flat.csv").string(); }

    // Runs the command with the test's own data folder added at the end. Calls within one test
    // therefore share what is stored, as separate runs by one user would.
    testing::ProcessResult lumitra(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", (folder_.path() / "data").string()});
        return testing::runProcess(arguments);
    }

    // Reads the stored calibrations through the command itself, as a JSON array that is empty when
    // there are none.
    nlohmann::json calibrations()
    {
        const auto shown = lumitra({"calibrate", "--show", "--json"});
        EXPECT_EQ(shown.exitCode, 0) << shown.errors;
        return nlohmann::json::parse(shown.output);
    }

    // Returns just the SpO2 part of the report. Each call also adds a record to the history, which
    // the export test relies on.
    nlohmann::json measured(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "measure");
        arguments.insert(arguments.end(), {"--json", "--health", "deny"});
        const auto run = lumitra(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return nlohmann::json::parse(run.output)["spo2"];
    }

    static testing::TemporaryDirectory* videoFolder_;
    testing::TemporaryDirectory folder_;
};

testing::TemporaryDirectory* CalibrateCommandTest::videoFolder_ = nullptr;

// All cases use the same data folder, so the single look at the stored calibrations at the end
// covers every one of them.
TEST_F(CalibrateCommandTest, RefusesWhatCannotCalibrateAndStoresNothing)
{
    const auto sample =
        (std::filesystem::path(LUMITRA_TEST_SOURCE_DIR) / ".." / "resources" / "samples" / "fingertip-72bpm.mp4").string();
    struct Case {
        std::vector<std::string> arguments;
        // The codes used here: 2 for arguments that cannot be accepted, 1 when there is no
        // calibration to remove, and 3 when a measurement ran but gave nothing to calibrate with.
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--spo2", "69", "--video", video(), "--camera-name", "phone"}, 2, "a number from 70 to 100, not '69'"},
        {{"--spo2", "100.5", "--video", video(), "--camera-name", "phone"}, 2, "from 70 to 100"},
        {{"--spo2", "ninety", "--video", video(), "--camera-name", "phone"}, 2, "from 70 to 100"},
        {{"--spo2", "97"}, 2, "say which camera to calibrate"},
        {{"--spo2", "97", "--video", video()}, 2, "a recording needs --camera-name NAME"},
        {{"--spo2", "97", "--video", sample, "--camera-name", "phone"}, 2, "not the bundled sample recording"},
        {{"--spo2", "97", "--synthetic"}, 2, "not the synthetic fingertip"},
        {{"--spo2", "97", "--synthetic", "--camera-name", "phone"}, 2, "--camera-name belongs to --video or --trace"},
        {{"--spo2", "97", "--video", video(), "--trace", flatTrace(), "--camera-name", "phone"}, 2, "choose one source"},
        {{"--spo2", "97", "--video", video(), "--camera-name", ""}, 2, "--camera-name needs a name"},
        {{"--spo2", "97", "--show"}, 2, "give one of"},
        {{}, 2, "give one of"},
        {{"--show", "--camera-name", "phone"}, 2, "--show lists every calibration"},
        {{"--remove"}, 2, "--remove takes --camera or --camera-name NAME"},
        {{"--remove", "--video", video()}, 2, "--remove takes --camera or --camera-name NAME"},
        {{"--remove", "--camera-name", "phone"}, 1, "no calibration is stored for recordings' camera \"phone\""},
        {{"--spo2", "97", "--trace", flatTrace(), "--camera-name", "phone"}, 3, "the measurement gave no SpO2 to calibrate with"},
        {{"--spo2", "97", "--video", video(), "--camera-name", "phone", "--stop-after", "5"}, 3, "stopped before it finished"},
    };
    for (const auto& [arguments, exitCode, says] : cases) {
        auto command = arguments;
        command.insert(command.begin(), "calibrate");
        const auto run = lumitra(command);
        EXPECT_EQ(run.exitCode, exitCode) << ::testing::PrintToString(arguments) << run.errors;
        // Refusals are looked for in the error stream and by a part of the text, so the wording
        // around it may change.
        EXPECT_NE(run.errors.find(says), std::string::npos) << ::testing::PrintToString(arguments) << run.errors;
        // A refusal must not also announce success on standard output.
        EXPECT_EQ(run.output.find("Calibrated"), std::string::npos) << run.output;
    }
    EXPECT_TRUE(calibrations().empty());
    EXPECT_NE(lumitra({"calibrate", "--show"}).output.find("No SpO2 calibration is stored"), std::string::npos);
}

// A recording's camera is known by the name its user gives it: the same
// name's calibration applies, another name's or none does not, and a
// redone calibration replaces the earlier one.
TEST_F(CalibrateCommandTest, ACalibrationAppliesToItsCameraAloneUntilRedoneOrRemoved)
{
    // Without a calibration the shipped rows show no SpO2; the estimate is in the report.
    const auto own = measured({"--video", video()});
    EXPECT_TRUE(own["final"].is_null());
    EXPECT_EQ(own["withheld"], "needs-calibration");
    EXPECT_TRUE(own["estimate"].is_null()); // not measured at all

    const auto calibrated = lumitra({"calibrate", "--spo2", "90", "--video", video(), "--camera-name", "phone", "--json"});
    ASSERT_EQ(calibrated.exitCode, 0) << calibrated.errors;
    const auto stored = nlohmann::json::parse(calibrated.output);
    // The name given on the command line is the key under which the calibration is kept.
    EXPECT_EQ(stored["source"], (nlohmann::json{{"kind", "named"}, {"name", "phone"}}));
    EXPECT_EQ(stored["reading"], 90.0);
    const double camera = stored["cameraEstimate"]; // the camera's own SpO2, measured without a calibration
    EXPECT_GT(camera, 70.0);
    // The calibration is a shift: with a camera estimate of 97, a reading of 90 would store an
    // offset of -7. One reading cannot fix a slope as well, so that stays 1.
    EXPECT_NEAR(stored["offset"].get<double>(), 90.0 - camera, 1e-9);
    EXPECT_EQ(stored["slope"], 1.0);
    // What the command printed is exactly what was stored, and it is the sole entry.
    EXPECT_EQ(calibrations(), nlohmann::json::array({stored}));

    const auto withIt = measured({"--video", video(), "--camera-name", "phone"});
    EXPECT_TRUE(withIt["calibrated"]);
    EXPECT_NEAR(withIt["final"].get<double>(), 90.0, 1e-4); // the same frames: the reading itself
    // The estimate remains the camera's own value; the offset goes into the final one alone.
    EXPECT_NEAR(withIt["estimate"].get<double>(), camera, 1e-4);
    EXPECT_TRUE(withIt["withheld"].is_null());
    // Names are matched exactly, so "Phone" is another camera than "phone".
    for (const auto& other : {std::vector<std::string>{"--video", video(), "--camera-name", "Phone"},
                              std::vector<std::string>{"--video", video()}}) {
        const auto without = measured(other);
        EXPECT_FALSE(without["calibrated"]) << ::testing::PrintToString(other);
        EXPECT_TRUE(without["final"].is_null());
        EXPECT_EQ(without["withheld"], "needs-calibration");
    }

    // Redone with another reading: it replaces the first.
    ASSERT_EQ(lumitra({"calibrate", "--spo2", "95", "--video", video(), "--camera-name", "phone"}).exitCode, 0);
    // One entry and not two: a calibration is replaced by name, not added to a list.
    ASSERT_EQ(calibrations().size(), 1u);
    EXPECT_EQ(calibrations()[0]["reading"], 95.0);
    EXPECT_NEAR(measured({"--video", video(), "--camera-name", "phone"})["final"].get<double>(), 95.0, 1e-4);
    // A failed calibration keeps it.
    EXPECT_EQ(lumitra({"calibrate", "--spo2", "80", "--trace", flatTrace(), "--camera-name", "phone"}).exitCode, 3);
    EXPECT_EQ(calibrations()[0]["reading"], 95.0);

    const auto removed = lumitra({"calibrate", "--remove", "--camera-name", "phone"});
    EXPECT_EQ(removed.exitCode, 0) << removed.errors;
    EXPECT_NE(removed.output.find("Removed the SpO2 calibration of recordings' camera \"phone\""), std::string::npos);
    EXPECT_TRUE(calibrations().empty());
    // The video and the name are those that gave a calibrated result before, so the removal is
    // what makes the difference.
    EXPECT_FALSE(measured({"--video", video(), "--camera-name", "phone"})["calibrated"]);
}

// The mark goes with the record: the list, the JSON and FHIR exports, and
// an import of the JSON export.
TEST_F(CalibrateCommandTest, ACalibratedSpo2IsMarkedInTheHistoryAndItsExports)
{
    ASSERT_EQ(lumitra({"calibrate", "--spo2", "93", "--video", video(), "--camera-name", "phone"}).exitCode, 0);
    // Called for the records they leave. The uncalibrated one comes first, so it is the older.
    measured({"--video", video()});
    measured({"--video", video(), "--camera-name", "phone"});

    const auto listed = lumitra({"history"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    const auto firstLine = listed.output.substr(0, listed.output.find('\n'));
    // If the output had no second line, find() would give npos, and npos + 1 wraps to 0. The whole
    // text would then be searched and the check below would fail, as it should.
    const auto secondLine = listed.output.substr(listed.output.find('\n') + 1);
    EXPECT_NE(firstLine.find("93% calibrated"), std::string::npos) << listed.output;
    EXPECT_EQ(secondLine.find("calibrated"), std::string::npos) << listed.output;
    const auto list = nlohmann::json::parse(lumitra({"history", "--json"}).output);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["spo2Calibrated"], true);
    // An uncalibrated record leaves the key out and does not store false.
    EXPECT_FALSE(list[1].contains("spo2Calibrated"));

    // Both exports lie beside the data folder and not in it, so they are still there when it is
    // deleted below.
    const auto json = folder_.path() / "history.json";
    const auto fhir = folder_.path() / "history.fhir.json";
    ASSERT_EQ(lumitra({"history", "export", "--json", json.string()}).exitCode, 0);
    ASSERT_EQ(lumitra({"history", "export", "--fhir", fhir.string()}).exitCode, 0);
    const auto records = nlohmann::json::parse(std::ifstream(json))["records"];
    ASSERT_EQ(records.size(), 2u);
    // The export runs from oldest to newest, the reverse of the history list, so the mark moves
    // from index 0 to index 1.
    EXPECT_FALSE(records[0].contains("spo2Calibrated")); // oldest first
    EXPECT_EQ(records[1]["spo2Calibrated"], true);
    std::vector<nlohmann::json> methods;
    const auto bundle = nlohmann::json::parse(std::ifstream(fhir));
    for (const auto& entry : bundle["entry"]) {
        const auto& resource = entry["resource"];
        // The type is tested first because the bundle is const: reading a missing key from a const
        // JSON object is undefined, and other resources need not have a code.
        if (resource["resourceType"] == "Observation" && resource["code"]["text"] == "Oxygen saturation")
            methods.push_back(resource.value("method", nlohmann::json()));
    }
    // Stops here unless there is exactly one, since the next line reads the first element.
    ASSERT_EQ(methods.size(), 1u); // the uncalibrated record has no SpO2
    EXPECT_EQ(methods[0]["coding"][0]["code"], "calibrated-spo2");

    // Into an empty history, the mark comes along.
    std::filesystem::remove_all(folder_.path() / "data");
    // Deleting the data folder removed the calibration too, so the mark can only come from the
    // exported file.
    ASSERT_EQ(lumitra({"history", "import", json.string()}).exitCode, 0);
    const auto imported = nlohmann::json::parse(lumitra({"history", "--json"}).output);
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[0]["spo2Calibrated"], true);
}

TEST_F(CalibrateCommandTest, CalibrationsGoWithABackupAndComeBackWithARestore)
{
    ASSERT_EQ(lumitra({"calibrate", "--spo2", "96", "--video", video(), "--camera-name", "phone"}).exitCode, 0);
    // Kept whole, so the restored calibrations can be compared in every field.
    const auto before = calibrations();
    ASSERT_EQ(before.size(), 1u);
    const auto backup = (folder_.path() / "lumitra.backup").string();
    ASSERT_EQ(lumitra({"backup", backup}).exitCode, 0);
    // Without this removal the restore would have nothing to bring back, and the comparison would
    // pass even if it did nothing.
    ASSERT_EQ(lumitra({"calibrate", "--remove", "--camera-name", "phone"}).exitCode, 0);
    ASSERT_TRUE(calibrations().empty());

    const auto restored = lumitra({"restore", backup});
    ASSERT_EQ(restored.exitCode, 0) << restored.errors;
    EXPECT_EQ(calibrations(), before);
    // The restored entry is also put to use by a new measurement, not merely listed.
    EXPECT_TRUE(measured({"--video", video(), "--camera-name", "phone"})["calibrated"]);
}

} // namespace
} // namespace lumitra::cli
