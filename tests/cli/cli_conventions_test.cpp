/*
 * Runs the built `lumitra` program as a child process and checks the conventions its commands
 * share: help, the wording of mistakes, JSON, standard input and output, and overwriting. The
 * fixture's run() gives a test one data folder for its whole length, so what one command imports
 * the next ones read, and the order of commands within a test matters. Tests that redirect input
 * or must not pass --data-dir build the command line themselves. The exit codes expected are 0 for
 * success, 2 for a refusal and 4 for a recording that ends without a result.
 */
#include "testing/EvaluationFixtures.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumitra::cli {
namespace {

using testing::ProcessResult;

// `lumitra` as a user runs it, in a data folder of its own.
class CliConventionsTest : public ::testing::Test {
protected:
    // Puts the environment before the program and the data folder after the arguments:
    // run({"chart"}, {"-u", "X"}) starts `env -u X TZ=Europe/Berlin PROGRAM chart --data-dir
    // FOLDER/data`.
    ProcessResult run(std::vector<std::string> arguments, std::vector<std::string> environment = {}) const
    {
        environment.insert(environment.begin(), "env");
        // Comes last, since env takes its own options, such as -u, before the first assignment.
        // The fixed zone keeps dates from depending on the zone of the machine.
        environment.push_back("TZ=Europe/Berlin");
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.begin(), environment.begin(), environment.end());
        arguments.insert(arguments.end(), {"--data-dir", data.string()});
        return testing::runProcess(arguments);
    }
    std::string file(const char* name) const { return (folder.path() / name).string(); }

    testing::TemporaryDirectory folder;
    // Has to be declared after folder, since members are initialised in that order and this one
    // reads folder. It is just a path; nothing creates the directory here.
    std::filesystem::path data = folder.path() / "data";
};

TEST_F(CliConventionsTest, HelpOfACommandIsTheCommandsOwn)
{
    const auto general = testing::runProcess({LUMITRA_CLI_BINARY, "help"});
    ASSERT_EQ(general.exitCode, 0);
    EXPECT_NE(general.output.find("'lumitra help COMMAND' describes a command"), std::string::npos);
    for (const char* command : {"backup", "chart", "estimate", "evaluate", "frames", "health", "history", "measure",
                                "restore", "settings", "synth"}) {
        SCOPED_TRACE(command);
        const auto asked = testing::runProcess({LUMITRA_CLI_BINARY, "help", command});
        const auto own = testing::runProcess({LUMITRA_CLI_BINARY, command, "--help"});
        EXPECT_EQ(asked.exitCode, 0) << asked.errors;
        // Two empty texts would be equal too, so the next check asks for the command's name in the
        // text.
        EXPECT_EQ(asked.output, own.output);
        EXPECT_NE(asked.output.find(std::string("lumitra ") + command), std::string::npos) << asked.output;
        EXPECT_EQ(asked.errors, "");
    }
}

TEST_F(CliConventionsTest, MistakesAreSaidWithWhatWasMeant)
{
    // A word close to a known one gets a suggestion; one close to none, such as "frobnicate", does
    // not. An option without its value is told what kind of value it needs.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"mesure"}, "lumitra: unknown command 'mesure'; did you mean 'measure'?\n"},
        {{"help", "histroy"}, "lumitra: unknown command 'histroy'; did you mean 'history'?\n"},
        {{"frobnicate"}, "lumitra: unknown command 'frobnicate'\n"},
        {{"measure", "--vidoe", "x.mp4"}, "lumitra measure: unknown option '--vidoe'; did you mean '--video'?\n"},
        {{"measure", "--video"}, "lumitra measure: --video needs a FILE\n"},
        {{"measure", "--synthetic", "--only"}, "lumitra measure: --only needs a value (hr|spo2)\n"},
        {{"frames", "--synthetic", "--csv"}, "lumitra frames: --csv needs a FILE\n"},
        {{"evaluate", "--jsno", "x"}, "lumitra evaluate: unknown option '--jsno'; did you mean '--json'?\n"},
        {{"history", "lsit"}, "lumitra history: unknown action 'lsit'; did you mean 'list'?\n"},
        {{"history", "export", "--eml"}, "lumitra history: --eml needs a FILE\n"},
        {{"chart", "--perod", "all"}, "lumitra chart: unknown option '--perod'; did you mean '--period'?\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        // The data folder comes from the environment, so it is no option's missing value.
        std::vector<std::string> command{"env", "LUMITRA_DATA_DIR=" + data.string(), LUMITRA_CLI_BINARY};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const auto result = testing::runProcess(command);
        EXPECT_EQ(result.exitCode, 2);
        // The message ends with a newline, so the first line has to match to its end, while
        // further lines may follow it.
        EXPECT_TRUE(result.errors.starts_with(c.message)) << result.errors;
        EXPECT_EQ(result.output, "");
    }
}

TEST_F(CliConventionsTest, ChartAndSettingsSpeakJsonAndDatesOfOtherYearsCarryTheirYear)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the command reads it. The second record has a saturation of 0, which counts as no value: it
    // gives a heart rate point for 2 December and no SpO2 point.
    std::ofstream(file("old.csv")) << "Date,Heart Rate,Saturation\n2019-12-01 10:00:00,72,97\n2019-12-02 10:00:00,70,0\n";
    ASSERT_EQ(run({"history", "import", file("old.csv")}).exitCode, 0);

    const auto chart = run({"chart", "--period", "all"});
    ASSERT_EQ(chart.exitCode, 0) << chart.errors;
    EXPECT_NE(chart.output.find("  01 Dec 2019   72.0 bpm\n"), std::string::npos) << chart.output;
    const auto charted = run({"chart", "--period", "all", "--json"});
    ASSERT_EQ(charted.exitCode, 0) << charted.errors;
    const auto points = nlohmann::json::parse(charted.output);
    EXPECT_EQ(points["heartrate"], nlohmann::json::parse(R"([{"date": "2019-12-01", "bpm": 72.0},
                                                            {"date": "2019-12-02", "bpm": 70.0}])"));
    EXPECT_EQ(points["spo2"], nlohmann::json::parse(R"([{"date": "2019-12-01", "percent": 97.0}])"));
    const auto empty = nlohmann::json::parse(run({"chart", "--json"}).output); // nothing in the last week
    EXPECT_EQ(empty, nlohmann::json::parse(R"({"heartrate": [], "spo2": []})"));

    const auto settings = run({"settings", "--json", "--machine", "iPhone12,1"});
    ASSERT_EQ(settings.exitCode, 0) << settings.errors;
    const auto described = nlohmann::json::parse(settings.output);
    EXPECT_EQ(described["machine"], "iPhone12,1");
    // The kinds of these values are checked and not the values, so changed tuning does not fail
    // this test. A null row is accepted as well as an object.
    EXPECT_TRUE(described["rowOfItsOwn"].is_boolean());
    EXPECT_TRUE(described["tuningRow"].is_string());
    for (const char* row : {"Spo2Settings", "HeartrateSettings", "CameraSettings"}) {
        EXPECT_TRUE(described["rows"][row]["file"].get<std::string>().ends_with(std::string(row) + ".json")) << row;
        EXPECT_TRUE(described["rows"][row]["row"].is_object() || described["rows"][row]["row"].is_null()) << row;
    }
}

// "-" is standard input for every file a command reads; what a reader that
// needs a file (a video, a backup) keeps of it is gone afterwards.
TEST_F(CliConventionsTest, EveryFileReadIsStandardInputForADash)
{
    std::ofstream(file("in.csv")) << "Date,Heart Rate,Saturation\n2024-03-20 15:30:00,72,97\n";
    std::ofstream(file("bad.csv")) << "Date,Heart Rate,Saturation\nyesterday,70,98\n";
    std::ofstream(file("junk")) << "neither a video, nor a trace, nor a backup\n";
    testing::writeTraceCsv(folder.path() / "trace.csv", testing::pulseTrace(72, 40));
    std::ofstream(file("trace.reference.csv")) << "Pulse,SpO2\n72,97\n";
    const std::string sample = std::string(LUMITRA_TEST_SOURCE_DIR) + "/../resources/samples/fingertip-72bpm.mp4";
    // A temporary folder of its own, given as TMPDIR, so that whatever is found in it was left
    // behind by the program.
    const auto temporary = folder.path() / "tmp";
    std::filesystem::create_directory(temporary);
    // A shell is needed for the redirection. The arguments are pasted in as shell words, so a path
    // among them needs quotes of its own, as the one after --sweep has.
    const auto withInput = [&](const std::string& arguments, const std::string& input) {
        return testing::runProcess({"sh", "-c", "TMPDIR='" + temporary.string() + "' TZ=Europe/Berlin " +
                                                    std::string(LUMITRA_CLI_BINARY) + " " + arguments + " --data-dir '" +
                                                    data.string() + "' < '" + input + "'"});
    };
    const auto imported = withInput("history import -", file("in.csv"));
    EXPECT_EQ(imported.exitCode, 0) << imported.errors;
    EXPECT_EQ(imported.output, "CSV: 1 record read from standard input, 1 added, 0 already in the history\n");
    // Taken while the history holds just the imported record. The measurement that comes later in
    // the table adds another, which the restore then has to take away.
    ASSERT_EQ(run({"backup", file("history.backup")}).exitCode, 0);

    // The words in said may come on either output stream, as the two are joined before the search.
    // The "counter" cases go on to "1," to make sure that a first row follows the header.
    const struct {
        std::string arguments;
        std::string input;
        int exitCode;
        const char* said;
    } cases[] = {
        {"measure --video - --health deny", sample, 0, "heart rate: 72 bpm"},
        // The whole trace is played; it is too even a pulse to give a result.
        {"measure --trace - --health deny", file("trace.csv"), 4, "the recording ended before a result, after 40.0 s"},
        {"frames --video -", sample, 0, "counter,red,green,blue,pulse\n1,"},
        {"frames -", sample, 0, "counter,red,green,blue,pulse\n1,"},
        {"frames --trace -", file("trace.csv"), 0, "counter,red,green,blue,pulse\n1,"},
        {"restore -", file("history.backup"), 0, "restored from standard input"},
        {"history import -", file("bad.csv"), 2, "standard input: line 2: 'yesterday' is not a date"},
        {"measure --video -", file("junk"), 2, "lumitra measure: standard input: cannot be read as a video file"},
        {"frames --video -", file("junk"), 2, "lumitra frames: standard input: cannot be read as a video file"},
        {"measure --trace -", file("junk"), 2, "lumitra measure: standard input: "},
        {"restore -", file("junk"), 2, "lumitra restore: standard input cannot be restored: it is not a Lumitra backup"},
        {"evaluate --sweep '" + file("trace.csv") + "' --grid -", file("junk"), 2, "lumitra evaluate: standard input: line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments + " < " + c.input);
        const auto result = withInput(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        EXPECT_NE((result.output + result.errors).find(c.said), std::string::npos) << result.output << result.errors;
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the copy of standard input is removed";
    }
    // The cases after the restore are refused and add nothing. A restore that merged would leave
    // two records, the imported one and the measurement.
    EXPECT_EQ(nlohmann::json::parse(run({"history", "list", "--json"}).output).size(), 1u)
        << "the restored backup's record, not the measurement before it";
}

TEST_F(CliConventionsTest, TheMeasurementReportSaysInPlainWordsWhichFramesWereMeasured)
{
    const auto measured = run({"measure", "--health", "deny"}); // the bundled sample: 30 frames a second
    ASSERT_EQ(measured.exitCode, 0) << measured.errors;
    // The words are looked for without the numbers before them, so other frame counts do not fail
    // the test. The sample has twice the 15 frames a second that are used, which is why some are
    // left out.
    EXPECT_NE(measured.output.find(" measured (the others came during the countdown); "), std::string::npos)
        << measured.output;
    EXPECT_NE(measured.output.find(" more left out, since a measurement takes 15 frames a second and the recording "
                                   "has more\n"),
              std::string::npos)
        << measured.output;
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string, not an error.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One rule for every file a command writes: a file that exists is replaced
// only with --force, and "-" is standard output where that makes sense.
TEST_F(CliConventionsTest, AnExistingOutputFileIsReplacedOnlyWithForceAndADashIsStandardOutput)
{
    std::ofstream(file("in.csv")) << "Date,Heart Rate,Saturation\n2024-03-20 15:30:00,72,97\n";
    ASSERT_EQ(run({"history", "import", file("in.csv")}).exitCode, 0);
    testing::writeTraceCsv(folder.path() / "trace.csv", testing::pulseTrace(72, 40));
    std::string reference = "Pulse,SpO2\n";
    for (int second = 0; second < 40; ++second)
        reference += "72,97\n";
    // One line for each second of the 40 s trace. The reference is not named on evaluate's command
    // line; it lies beside the trace and shares its name.
    std::ofstream(file("trace.reference.csv")) << reference;
    const std::string trace = file("trace.csv");
    const struct {
        std::vector<std::string> command; // "OUT" stands for the output file
        const char* standardOutput;       // what "-" writes first; null: "-" is refused
        const char* extension = ".out";
    } cases[] = {
        {{"history", "export", "--csv", "OUT"}, "Date,Heart Rate,Saturation\n"},
        {{"history", "export", "--json", "OUT"}, "{"},
        {{"history", "export", "--fhir", "OUT"}, "{"},
        {{"history", "export", "--eml", "OUT"}, "Subject: Lumitra data"},
        {{"health", "export", "--fhir", "OUT"}, "{"},
        {{"frames", "--trace", trace, "--csv", "OUT"}, "counter,red,green,blue,pulse\n"},
        {{"evaluate", folder.path().string() + "/trace.csv", "--csv", "OUT"}, "recording,file,"},
        {{"backup", "OUT"}, nullptr},
        {{"chart", "--png", "OUT"}, nullptr, ".png"},
        {{"measure", "--synthetic", "--plot", "OUT"}, nullptr, ".png"},
        {{"frames", "--trace", trace, "--plot", "OUT"}, nullptr, ".png"},
        {{"synth", "--seconds", "1", "-o", "OUT"}, nullptr, ".mp4"},
    };
    for (const auto& c : cases) {
        // Cases with the same extension share this path, so each starts by writing the user's text
        // anew and does not depend on what the one before left.
        const std::string out = file("out") + c.extension;
        const auto with = [&](const std::string& path, std::vector<std::string> more = {}) {
            auto command = c.command;
            // Replaces whole arguments equal to "OUT" in a copy, so the same case can be run three
            // times: refused, to "-", and forced.
            std::replace(command.begin(), command.end(), std::string("OUT"), path);
            command.insert(command.end(), more.begin(), more.end());
            return run(command);
        };
        // The second to last argument is the option that takes the file, as in "history --csv" or
        // "synth -o". For {"backup", "OUT"} it is the command again: "backup backup".
        const std::string name = c.command[0] + " " + c.command[c.command.size() - 2];
        SCOPED_TRACE(name);
        std::ofstream(out, std::ios::trunc) << "the user's own file";
        const auto refused = with(out);
        EXPECT_EQ(refused.exitCode, 2) << refused.errors;
        EXPECT_TRUE(refused.errors.starts_with("lumitra " + c.command[0] + ": " + out +
                                               " exists; pass --force to replace it\n"))
            << refused.errors;
        // The refusal must come before the file is opened with truncation, since that would
        // already have emptied it.
        EXPECT_EQ(contentsOf(out), "the user's own file");

        const auto dashed = with("-");
        if (c.standardOutput) {
            EXPECT_EQ(dashed.exitCode, 0) << dashed.errors;
            EXPECT_TRUE(dashed.output.starts_with(c.standardOutput)) << dashed.output.substr(0, 200);
            EXPECT_FALSE(std::filesystem::exists(folder.path() / "-"));
        } else {
            EXPECT_EQ(dashed.exitCode, 2);
            EXPECT_NE(dashed.errors.find("cannot go to standard output ('-'); name a file for it"), std::string::npos)
                << dashed.errors;
        }

        // Forced where a picture cannot be drawn here, only the rule is asked.
        const auto forced = with(out, {"--force"});
        // An error that names the drawing module means the picture was not drawn, so neither
        // success nor a new file can be expected.
        if (forced.errors.find("liblumitra-draw.so") == std::string::npos) {
            EXPECT_EQ(forced.exitCode, 0) << forced.errors;
            EXPECT_NE(contentsOf(out), "the user's own file");
        }
    }
}

// Qt's own lines ("QStandardPaths: XDG_RUNTIME_DIR not set") stay off the
// user's terminal while a picture is drawn.
TEST_F(CliConventionsTest, DrawingPrintsNoLineOfQtsOwn)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"measure", "--synthetic", "--plot", file("plot.png")},
             {"chart", "--png", file("charts.png")},
         }) {
        SCOPED_TRACE(arguments[0]);
        // The -u of env takes the variable out of the program's environment, which is the
        // condition under which Qt prints that line.
        const auto result = run(arguments, {"-u", "XDG_RUNTIME_DIR"});
        // GTEST_SKIP returns from the whole test, not just from this round; both commands need the
        // same module to draw.
        if (result.errors.find("liblumitra-draw.so") != std::string::npos)
            GTEST_SKIP() << "built without the drawing module";
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors.find("QStandardPaths"), std::string::npos) << result.errors;
        // A separate check, since "QStandardPaths" does not contain "Qt".
        EXPECT_EQ(result.errors.find("Qt"), std::string::npos) << result.errors;
    }
}

} // namespace
} // namespace lumitra::cli
