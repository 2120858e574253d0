/*
 * Drives the lumitra binary from outside and checks its exit codes, JSON reports, printed text and
 * the files it leaves. The fixture gives a test an empty data directory that its successive
 * commands share, so a later history or health command sees what an earlier measurement stored.
 * Input comes from synthesized videos, the bundled sample, CSV traces and generated lens
 * recordings. Commands go through runProcess, except where the live terminal view matters: there
 * runOnTerminal forks the binary onto a pseudo-terminal and returns the raw text, which drawnLines
 * can take apart.
 */
#include "testing/LensRecordings.h"
#include "testing/ProcessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumitra::cli {
namespace {

// Runs `lumitra` in its own fresh data directory.
class CommandLineTest : public ::testing::Test {
protected:
    // Process id and test name together keep test processes that run side by side apart. The name
    // of a parameterized test contains a slash, which makes its directory a nested one, so
    // create_directories has to make more than one level.
    void SetUp() override
    {
        dataDirectory_ = std::filesystem::temp_directory_path() /
                         ("lumitra-cli-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown leaves its directory behind, and process ids come round
        // again. Without this removal a test could start with foreign records in its history.
        std::filesystem::remove_all(dataDirectory_);
        std::filesystem::create_directories(dataDirectory_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDirectory_); }

    // The binary goes in front and the data directory at the end, so the command word stays right
    // behind the binary: {"history", "--json"} becomes lumitra history --json --data-dir DIR.
    // Tests need not name the directory themselves.
    testing::ProcessResult lumitra(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", dataDirectory_.string()});
        return testing::runProcess(arguments);
    }

    // A video of the user's own fingertip at 72 bpm, as `lumitra synth`
    // writes one, made once per test.
    std::filesystem::path ownVideo()
    {
        const auto video = dataDirectory_ / "own-72bpm.mp4";
        if (!std::filesystem::exists(video)) {
            // The failure is recorded with EXPECT rather than ASSERT because a fatal googletest
            // assertion returns without a value, which a function returning a path cannot do. The
            // caller goes on with the path even when synth failed.
            const auto made = lumitra({"synth", "--seconds", "40", "-o", video.string()});
            EXPECT_EQ(made.exitCode, 0) << made.errors;
        }
        return video;
    }

    // The shipped tuning rows, but with SpO2 shown without a calibration, as
    // a developer's settings folder may choose: for what a stored SpO2 does.
    std::string spo2ShownSettings()
    {
        const auto folder = dataDirectory_ / "spo2-shown-settings";
        if (!std::filesystem::exists(folder)) {
            std::filesystem::create_directories(folder);
            const auto shipped = std::filesystem::path(LUMITRA_TEST_SOURCE_DIR) / ".." / "resources";
            // The rows are read from the source tree at run time, so a change to the shipped
            // settings reaches the tests that use this folder.
            for (const char* name : {"HeartrateSettings.json", "CameraSettings.json", "Spo2Settings.json"}) {
                std::ifstream in(shipped / name);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // Each pass erases the first flag still in the text, until none is found. The
                // comma and the space belong to the search text, so the JSON stays well formed,
                // but a flag written with other spacing or as the last member of its object would
                // stay in.
                for (std::size_t at; (at = text.find("\"needsCalibration\": true, ")) != std::string::npos;)
                    text.erase(at, std::string_view("\"needsCalibration\": true, ").size());
                // The temporary stream closes at the end of the statement, so the copy is complete
                // before a command reads it.
                std::ofstream(folder / name) << text;
            }
        }
        return folder.string();
    }

    std::filesystem::path dataDirectory_;
};

TEST_F(CommandLineTest, MeasuresTheUsersOwnVideoAndStoresTheRecord)
{
    const auto measured = lumitra(
        {"measure", "--video", ownVideo().string(), "--json", "--health", "allow", "--settings", spo2ShownSettings()});
    ASSERT_EQ(measured.exitCode, 0) << measured.errors;
    const auto report = nlohmann::json::parse(measured.output);
    EXPECT_EQ(report["outcome"], "finished");
    EXPECT_EQ(report["demonstration"], false);
    EXPECT_GT(report["seconds"].get<double>(), 2.0);
    EXPECT_LT(report["seconds"].get<double>(), 60.0);
    const double heartrate = report["heartrate"]["final"];
    // Converting a JSON null to double throws, which fails the test. This line therefore depends
    // on the settings folder passed above: with the shipped rows and no calibration the final SpO2
    // is null.
    const double spo2 = report["spo2"]["final"];
    EXPECT_NEAR(heartrate, 72.0, 2.0); // the video's pulse
    EXPECT_GE(spo2, 93.0);
    EXPECT_LE(spo2, 100.0);
    EXPECT_FALSE(report["heartrate"]["accepted"].empty());
    EXPECT_TRUE(report["heartrate"]["accepted"][0].contains("diffPercent"));
    // Strictly more frames are delivered than stored, so a change that stored each delivered frame
    // would fail here.
    EXPECT_GT(report["frames"]["delivered"].get<int>(), report["frames"]["stored"].get<int>());

    const auto listed = lumitra({"history", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    const auto records = nlohmann::json::parse(listed.output);
    ASSERT_EQ(records.size(), 1u);
    // The record has to hold the value of the report to within a few units in the last place. A
    // history that rounded 72.3 to 72 would pass the tolerance above but not this line.
    EXPECT_DOUBLE_EQ(records[0]["hr"].get<double>(), heartrate);
    EXPECT_DOUBLE_EQ(records[0]["spo2"].get<double>(), spo2);
    EXPECT_TRUE(records[0]["labels"].empty());
    EXPECT_TRUE(std::filesystem::exists(dataDirectory_ / "health.sqlite"));
}

// With the shipped rows and no calibration for the camera, SpO2 is not
// measured: the heart rate is stored alone, and the report, the summary and
// every view of the record say the SpO2 is missing and why, never 0 %.
TEST_F(CommandLineTest, WithoutACalibrationTheHeartRateIsStoredAloneAndTheReportSaysWhy)
{
    const auto measured = lumitra({"measure", "--video", ownVideo().string(), "--json", "--health", "allow"});
    ASSERT_EQ(measured.exitCode, 0) << measured.errors;
    const auto report = nlohmann::json::parse(measured.output);
    EXPECT_EQ(report["outcome"], "finished");
    EXPECT_NEAR(report["heartrate"]["final"].get<double>(), 72.0, 2.0);
    const auto& spo2 = report["spo2"];
    EXPECT_EQ(spo2["selected"], true);
    EXPECT_EQ(spo2["done"], false);
    // Null is not the same as absent: the report is const, and the const operator[] of
    // nlohmann::json requires the key to exist. The report must therefore carry final and estimate
    // even when nothing was measured.
    EXPECT_TRUE(spo2["final"].is_null()) << spo2;
    EXPECT_TRUE(spo2["estimate"].is_null()) << spo2;
    EXPECT_TRUE(spo2["accepted"].empty()) << spo2;
    EXPECT_EQ(spo2["calibrated"], false);
    EXPECT_EQ(spo2["withheld"], "needs-calibration");
    EXPECT_NE(report["advice"].get<std::string>().find("lumitra calibrate --spo2 VALUE"), std::string::npos)
        << report["advice"];

    // This second run leaves out --json to get the summary for people, and it stores a second
    // record in the same history. The counts of two further down rest on it.
    const auto summary = lumitra({"measure", "--video", ownVideo().string(), "--health", "deny"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    EXPECT_NE(summary.output.find("SpO2: -- (not measured: it needs a calibration on this camera)\n"),
              std::string::npos)
        << summary.output;
    EXPECT_NE(summary.output.find("SpO2 needs a calibration on this camera: measure once while wearing a clip "
                                  "oximeter, with lumitra calibrate --spo2 VALUE"),
              std::string::npos)
        << summary.output;

    const auto listed = lumitra({"history"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_NE(listed.output.find(" bpm    --  good\n"), std::string::npos) << listed.output;
    // The text "0%" would also match 90% or 100%. The check holds because no record in this list
    // has an SpO2 at all.
    EXPECT_EQ(listed.output.find("0%"), std::string::npos) << listed.output;
    const auto chart = lumitra({"chart", "--period", "all"});
    ASSERT_EQ(chart.exitCode, 0) << chart.errors;
    EXPECT_NE(chart.output.find("spo2 (data points are averaged for each day):\n  no data\n"), std::string::npos)
        << chart.output;
    // The health store and the history's FHIR export hold heart rates alone.
    const auto observedCodes = [&](std::vector<std::string> command) {
        // The command word names the file, so the two exports go to health.json and history.json
        // and do not overwrite each other. Bundle entries of other resource types are passed over
        // below, which leaves the observation codes in bundle order.
        const auto file = dataDirectory_ / (command[0] + ".json");
        command.insert(command.end(), {"export", "--fhir", file.string()});
        EXPECT_EQ(lumitra(command).exitCode, 0);
        std::ifstream in(file);
        const auto bundle = nlohmann::json::parse(in);
        std::vector<std::string> codes;
        for (const auto& entry : bundle["entry"])
            if (entry["resource"]["resourceType"] == "Observation")
                codes.push_back(entry["resource"]["code"]["coding"][0]["code"]);
        return codes;
    };
    EXPECT_EQ(observedCodes({"health"}), (std::vector<std::string>{"8867-4", "8867-4"}));
    EXPECT_EQ(observedCodes({"history"}), (std::vector<std::string>{"8867-4", "8867-4"}));

    // SpO2 alone would measure nothing: refused before anything runs.
    const auto alone = lumitra({"measure", "--video", ownVideo().string(), "--only", "spo2"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.errors.find("--only spo2 measures nothing: SpO2 needs a calibration on this camera"),
              std::string::npos)
        << alone.errors;
    // Two records stand for the two measurements that finished above; the refused one added none.
    EXPECT_EQ(nlohmann::json::parse(lumitra({"history", "--json"}).output).size(), 2u);
}

// The bundled sample, under any name, and the synthetic fingertip show how
// a measurement goes; their values are nobody's, so the history and the
// health store stay as they were and the run says why.
TEST_F(CommandLineTest, TheSampleAndTheSyntheticFingertipAreShownButNeverStored)
{
    const auto sample = std::filesystem::path(LUMITRA_TEST_SOURCE_DIR) / ".." / "resources" / "samples" /
                        "fingertip-72bpm.mp4";
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // The first case names no source and gets the bundled sample, the second names the same file
    // by its path. Both must be recognised as the sample, so the path alone does not make it the
    // user's own measurement.
    for (const auto& [arguments, says] : std::vector<Case>{
             {{"measure"}, "This was the bundled sample recording, not your own measurement, so nothing was stored."},
             {{"measure", "--video", sample.string()}, "This was the bundled sample recording, not your own measurement"},
             {{"measure", "--synthetic"}, "This was the synthetic fingertip, not your own measurement, so nothing was"},
         }) {
        auto command = arguments;
        command.insert(command.end(), {"--health", "allow"});
        const auto measured = lumitra(command);
        EXPECT_EQ(measured.exitCode, 0) << measured.errors;
        EXPECT_NE(measured.output.find("heart rate: 72 bpm"), std::string::npos) << measured.output;
        EXPECT_NE(measured.output.find(says), std::string::npos) << measured.output;
        EXPECT_EQ(measured.output.find("stored in"), std::string::npos) << measured.output;
        // The same command runs again with --json, so the three cases make six measurements in
        // all. History and health store are checked after the loop and must be empty after all
        // six, although each run was given --health allow.
        command.push_back("--json");
        const auto report = nlohmann::json::parse(lumitra(command).output);
        EXPECT_EQ(report["outcome"], "finished");
        EXPECT_EQ(report["demonstration"], true);
    }
    const auto listed = lumitra({"history", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_TRUE(nlohmann::json::parse(listed.output).empty()) << listed.output;
    const auto health = lumitra({"health", "export", "--fhir", (dataDirectory_ / "health.json").string()});
    ASSERT_EQ(health.exitCode, 0) << health.errors;
    EXPECT_TRUE(health.output.starts_with("0 health samples written")) << health.output;
}

TEST_F(CommandLineTest, ExitCodesNameHowTheMeasurementEnded)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* outcome;
    };
    // The whole list is built before the first command of the loop runs. The first ownVideo() call
    // writes the video and the second finds it there, so both cases measure the same file.
    for (const auto& [arguments, exitCode, outcome] : std::vector<Case>{
             {{"measure", "--video", ownVideo().string(), "--json", "--stop-after", "5"}, 5, "stopped"},
             {{"measure", "--video", ownVideo().string(), "--json", "--only", "hr"}, 0, "finished"},
         }) {
        const auto result = lumitra(arguments);
        EXPECT_EQ(result.exitCode, exitCode) << result.errors;
        EXPECT_EQ(nlohmann::json::parse(result.output)["outcome"], outcome);
    }
    // a stopped measurement stores nothing; the heart-rate-only one stores SpO2 0
    const auto records = nlohmann::json::parse(lumitra({"history", "--json"}).output);
    // Of the two runs above, the one stopped after 5 s left no record. If it did store one, the
    // count would be 2 and the test would end here, before records[0] could be mistaken for the
    // finished run.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["spo2"].get<double>(), 0.0);
}

TEST_F(CommandLineTest, BadInputIsNamed)
{
    const auto garbage = dataDirectory_ / "not-a-video.mp4";
    std::ofstream(garbage) << "this is not a video";
    const auto shortRow = dataDirectory_ / "short.csv";
    // The second data row has two fields where the header names three. The temporary stream closes
    // at the end of the statement, so the file is complete when the command opens it.
    std::ofstream(shortRow) << "R,G,B\n1,2,3\n4,5\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned; // the message names this
    };
    // None of these commands stores anything, so the history is empty throughout. Position 4
    // therefore reaches no record, and labelling record 1 must still name the word Sleepy, even
    // though there is no record 1 either.
    for (const auto& [arguments, mentioned] : std::vector<Case>{
             {{"measure", "--video", "/nonexistent/finger.mp4"}, "/nonexistent/finger.mp4"},
             {{"measure", "--video", garbage.string()}, garbage.string()},
             {{"measure", "--trace", shortRow.string()}, shortRow.string()},
             {{"measure", "--only", "pulse"}, "--only"},
             {{"measure", "--bogus"}, "--bogus"},
             {{"measure", "--synthetic", "--video", garbage.string()}, "one source"},
             {{"history", "delete", "4"}, "position"},
             {{"history", "label", "1", "Sleepy"}, "Sleepy"},
             {{"chart", "--period", "year"}, "--period"},
             {{"frobnicate"}, "frobnicate"},
         }) {
        const auto result = lumitra(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments[0] << " " << arguments[1];
        EXPECT_NE(result.errors.find(mentioned), std::string::npos) << result.errors;
        // The message belongs on standard error alone. A command that printed part of a report
        // before it refused its input would fail here.
        EXPECT_TRUE(result.output.empty()) << result.output;
    }
}

TEST_F(CommandLineTest, HistoryLabelsDeletesAndExports)
{
    // The order of these two measurements fixes the positions used below. The list runs newest
    // first, so the SpO2-only record made second is 1 and the heart-rate-only record is 2.
    ASSERT_EQ(lumitra({"measure", "--video", ownVideo().string(), "--only", "hr", "--health", "deny"}).exitCode, 0);
    ASSERT_EQ(lumitra({"measure", "--video", ownVideo().string(), "--only", "spo2", "--health", "deny", "--settings",
                       spo2ShownSettings()})
                  .exitCode,
              0);
    // Each edit says which record it reached, as the list shows it.
    const auto labelled = lumitra({"history", "label", "1", "resting", "Sleep (After)"});
    // The label is typed as "resting" and comes back as "Resting", so it is matched without regard
    // to case and stored in its own spelling. The label with a space and brackets is passed as a
    // single argument.
    ASSERT_EQ(labelled.exitCode, 0);
    EXPECT_TRUE(labelled.output.starts_with("labelled 1: ")) << labelled.output;
    EXPECT_NE(labelled.output.find("  --  "), std::string::npos) << labelled.output; // no heart rate
    // The bundled sample's clean pulse grades good.
    EXPECT_TRUE(labelled.output.ends_with("%  good  Resting, Sleep (After)\n")) << labelled.output;

    const auto listed = lumitra({"history"});
    EXPECT_NE(listed.output.find("Resting, Sleep (After)"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("--"), std::string::npos); // the heart-rate-only record has no SpO2

    const auto csv = dataDirectory_ / "export.csv";
    ASSERT_EQ(lumitra({"history", "export", "--csv", csv.string()}).exitCode, 0);
    std::ifstream file(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // A header and two records. The export writes 0 where the list shows two dashes, so ",0,9"
    // below means a heart rate of 0 followed by a saturation that begins with 9; a saturation of
    // 100 would not match.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Date,Heart Rate,Saturation");
    // newest first: the SpO2-only record, then the heart-rate-only one
    EXPECT_NE(lines[1].find(",0,9"), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("20") && lines[2].ends_with(",0")) << lines[2];

    // Deleting position 2 leaves the newer record in place. The checks below tell it by its labels
    // and its heart rate of 0, so deleting the wrong one of the two would show.
    const auto deleted = lumitra({"history", "delete", "2"});
    ASSERT_EQ(deleted.exitCode, 0);
    EXPECT_TRUE(deleted.output.starts_with("deleted 2: ")) << deleted.output;
    EXPECT_TRUE(deleted.output.ends_with(" bpm  --  good\n")) << deleted.output; // the heart-rate-only record
    const auto remaining = nlohmann::json::parse(lumitra({"history", "--json"}).output);
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0]["labels"], nlohmann::json::array({"Resting", "Sleep (After)"}));
    EXPECT_EQ(remaining[0]["hr"].get<double>(), 0.0);

    const auto chart = lumitra({"chart", "--period", "all", "--label", "resting"});
    EXPECT_EQ(chart.exitCode, 0);
    EXPECT_NE(chart.output.find("heartrate"), std::string::npos);
}

// A terminal session: `lumitra` on a pseudo-terminal, answering each
// question as it comes, as a user at the keyboard would.
std::string runOnTerminal(std::vector<std::string> arguments, std::vector<std::string> answers)
{
    // These pointers go into the strings' own buffers, so the argument list must not change
    // between here and execv. The list has to end in a null pointer, since execv takes no count.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // After the fork the child has the pseudo-terminal as its standard input, output and error,
    // and so takes itself to be at a keyboard. The parent holds the other end in terminal, through
    // which it reads the screen and types.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers the child copied from the test process, which would otherwise print test
        // output twice.
        _exit(127);
    }
    std::string seen;
    std::size_t asked = 0;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        // The 20 s limit the silence between two pieces of output, not the whole run: each read
        // starts a new wait. A longer silence ends the session with what was seen so far.
        if (poll(&ready, 1, 20000) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        // Once the child has closed its end, Linux reports an error on this side rather than an
        // end of file, so both count as the normal end of the session.
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
        // Answer a question once it stands at the end of what was printed.
        const std::size_t questions = [&] {
            // The count starts over from the beginning of the text each time, because a read can
            // end inside a marker. If "[y/" comes in one read and "n] " in the next, the question
            // is found once both are joined.
            std::size_t count = 0;
            for (std::size_t at = seen.find("[y/n] "); at != std::string::npos; at = seen.find("[y/n] ", at + 1))
                ++count;
            return count;
        }();
        // One read triggers at most one answer, so answers go out in the order of the questions.
        // With an empty list nothing is typed, and a question would stand until the 20 s are over.
        if (questions > asked && asked < answers.size()) {
            const std::string answer = answers[asked++] + "\n";
            EXPECT_EQ(write(terminal, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
        }
    }
    // The order matters: closing this end hangs up the terminal, and a child still running after
    // the timeout gets SIGHUP, which ends it by default. Waiting first could block for as long as
    // such a child runs.
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    return seen;
}

TEST_F(CommandLineTest, OnATerminalQuestionsAndMessagesAreNotDrawnOver)
{
    const std::string seen = runOnTerminal({LUMITRA_CLI_BINARY, "measure", "--data-dir", dataDirectory_.string()},
                                           {"y", "n"});
    const std::size_t lastQuestion = seen.rfind("[y/n] ");
    ASSERT_NE(lastQuestion, std::string::npos) << seen;
    // Both questions are answered before the progress line starts.
    const std::size_t firstProgress = seen.find(" s  HR ");
    ASSERT_NE(firstProgress, std::string::npos) << seen;
    EXPECT_LT(lastQuestion, firstProgress);
    // The instruction starts a clean line rather than the progress line's end.
    const std::size_t instruction = seen.find("Starting ...: Cover the camera with your fingertip, a light behind it...");
    ASSERT_NE(instruction, std::string::npos) << seen;
    // A carriage return and the three-character sequence that erases to the end of the line make
    // up the four characters before the instruction. Without them the text would be appended to
    // the progress line.
    EXPECT_EQ(seen.substr(instruction - 4, 4), "\r\033[K") << seen.substr(firstProgress, instruction - firstProgress);
    EXPECT_NE(seen.find("outcome: finished"), std::string::npos) << seen;
}

// The live line as drawn, one entry a drawing: its clock seconds and the
// words at its end (after the SpO2 bar).
struct DrawnLine {
    double seconds;
    std::string words;
};

// Splits the terminal text at carriage returns and newlines, since the live line is redrawn in
// place, and keeps the pieces shaped like a drawing. A piece such as "12.5 s  HR ... ]  pulse
// found" gives 12.5 seconds and the words "pulse found". Anything else, such as messages,
// questions and the empty piece between \r and \n, is dropped.
std::vector<DrawnLine> drawnLines(const std::string& seen)
{
    std::vector<DrawnLine> lines;
    std::size_t from = 0;
    while (from < seen.size()) {
        std::size_t to = seen.find_first_of("\r\n", from);
        if (to == std::string::npos)
            to = seen.size();
        std::string piece = seen.substr(from, to - from);
        from = to + 1;
        // The erase sequences have to go first. One at the front of a piece would shift the
        // position of the unit and keep stod from reading the number; one at the end would become
        // part of the words.
        for (std::size_t clear = piece.find("\033[K"); clear != std::string::npos; clear = piece.find("\033[K"))
            piece.erase(clear, 3);
        const std::size_t unit = piece.find(" s  HR ");
        const std::size_t bar = piece.rfind("]  ");
        // The clock must stand within the first six characters, which shuts out longer text that
        // happens to contain the unit. What is left in front of the unit has to begin with a
        // number, because stod throws otherwise.
        if (unit == std::string::npos || bar == std::string::npos || unit > 6)
            continue;
        lines.push_back({std::stod(piece.substr(0, unit)), piece.substr(bar + 3)});
    }
    return lines;
}

struct LiveAdviceCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores
    // only and must not repeat within the suite.
    const char* name;
    std::vector<testing::LensSegment> segments;
    double causeSeconds; // clock seconds: the recording's second s comes at 0.02 + s, measuring from 2.02
    // Has to equal the words of a drawn line exactly, whereas message is looked for as part of the
    // text and may be just its beginning, as in the case pressedTooHard.
    const char* lineWords;
    const char* message;
};

class LiveAdviceTest : public CommandLineTest, public ::testing::WithParamInterface<LiveAdviceCase> {};

// On a terminal the live line shows each advice in its own words within 5 s
// of its cause, and the messages say what to do about it.
TEST_P(LiveAdviceTest, TheLineShowsItWithinFiveSecondsAndTheMessageSaysWhatToDo)
{
    const auto& param = GetParam();
    const auto trace = dataDirectory_ / "lens.csv";
    testing::writeTrace(trace, testing::lensRecording(param.segments));
    const std::string seen = runOnTerminal({LUMITRA_CLI_BINARY, "measure", "--trace", trace.string(), "--health",
                                            "deny", "--data-dir", dataDirectory_.string()},
                                           {});
    // Holds the first drawing at or after the cause that shows the wanted words; the same words
    // drawn earlier do not count. The margin of 0.05 allows for a rounded clock: a cause at 20.02
    // accepts a line drawn as 20.0, as that is above 19.97. The words must then appear by 25.02.
    std::optional<double> shownAt;
    for (const auto& line : drawnLines(seen))
        if (!shownAt && line.seconds >= param.causeSeconds - 0.05 && line.words == param.lineWords)
            shownAt = line.seconds;
    ASSERT_TRUE(shownAt.has_value()) << seen;
    EXPECT_LE(*shownAt - param.causeSeconds, 5.0) << seen;
    EXPECT_NE(seen.find(std::string("Finger check: ") + param.message), std::string::npos) << seen;
}

// Apart from pulseFound, the recordings begin with 20 s of a plain fingertip, which puts the cause
// at 0.02 + 20 = 20.02. The scene after it has to outlast the 5 s allowed for the advice: it runs
// for 15 s, or 8 s in the case moving. A new case with another lead-in needs its causeSeconds
// changed to match.
INSTANTIATE_TEST_SUITE_P(
    Recordings, LiveAdviceTest,
    ::testing::Values(
        LiveAdviceCase{"pulseFound", {{testing::LensScene::Fingertip, 40}}, 2.02, "pulse found",
                       "Pulse found: hold still"},
        LiveAdviceCase{"tooDark",
                       {{testing::LensScene::Fingertip, 20}, {testing::LensScene::Dark, 15}},
                       20.02,
                       "too dark",
                       "Too dark: switch the light on; on a computer without a torch, hold a lamp right behind "
                       "your fingertip"},
        LiveAdviceCase{"noFinger",
                       {{testing::LensScene::Fingertip, 20}, {testing::LensScene::Grey, 15}},
                       20.02,
                       "no finger",
                       "No finger on the lens: cover the camera and its light with your fingertip"},
        LiveAdviceCase{"bareLight",
                       {{testing::LensScene::Fingertip, 20}, {testing::LensScene::BareLight, 15}},
                       20.02,
                       "too bright",
                       "Too bright: cover the light fully with your fingertip and press more lightly"},
        LiveAdviceCase{"pressedTooHard",
                       {{testing::LensScene::Fingertip, 20}, {testing::LensScene::Pressed, 15}},
                       20.02,
                       "too bright",
                       "Too bright: cover the light fully"},
        LiveAdviceCase{"moving",
                       {{testing::LensScene::Fingertip, 20}, {testing::LensScene::Moving, 8},
                        {testing::LensScene::Fingertip, 8}},
                       20.02,
                       "moving",
                       "Moving: hold your finger still"}),
    [](const auto& info) { return std::string(info.param.name); });

// A measurement that moved for a moment but found its values ends on them:
// neither the summary nor the report ends with an advice against them.
TEST_F(CommandLineTest, AFinishedMeasurementEndsWithoutAnAdviceAgainstItsResult)
{
    const auto trace = dataDirectory_ / "moved.csv";
    // The movement lies between two still stretches, from 10 s to 13 s of the recording. The 60 s
    // after it leave time to find both values, so the run can finish instead of ending with the
    // recording.
    testing::writeTrace(trace, testing::lensRecording({{testing::LensScene::Fingertip, 10},
                                                       {testing::LensScene::Moving, 3},
                                                       {testing::LensScene::Fingertip, 60}}));
    const auto measured = lumitra({"measure", "--trace", trace.string(), "--json", "--settings", spo2ShownSettings()});
    ASSERT_EQ(measured.exitCode, 0) << measured.errors;
    const auto report = nlohmann::json::parse(measured.output);
    ASSERT_EQ(report["outcome"], "finished");
    EXPECT_TRUE(report["advice"].is_null()) << report["advice"];
    EXPECT_TRUE(report["check"].is_null()) << report["check"];
    // The same trace runs again without --json, as report and summary are separate outputs. Only
    // standard output is searched below, so advice given on standard error while the finger moved
    // does not count against the run.
    const auto summary = lumitra({"measure", "--trace", trace.string(), "--settings", spo2ShownSettings()});
    for (const char* advice : {"Pulse found", "Too dark", "Too bright", "No finger", "No pulse", "Moving"})
        EXPECT_EQ(summary.output.find(advice), std::string::npos) << summary.output;
}

TEST_F(CommandLineTest, SettingsSayWhichTuningRowsServeTheMachineAndWhy)
{
    // The machine name is passed in, so the phone rows can be checked on a computer. The number in
    // a machine name is not that of the rows: iPhone9,1 gets "iphone7" and iPhone7,2 gets
    // "iphone6".
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"settings", "--machine", "x86_64"}, "tuning rows:        the default rows, which serve every computer"},
        {{"settings", "--machine", "iPhone9,1"}, "\"iphone7\", the rows of the phone model iPhone9,1"},
        {{"settings", "--machine", "iPhone7,2"}, "\"iphone6\", the rows of the phone model iPhone7,2"},
    };
    for (const auto& c : cases) {
        const auto result = lumitra(c.arguments);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
    // A computer hears of no phone model.
    const auto computer = lumitra({"settings", "--machine", "x86_64"});
    // Cuts the output before the first mention of Spo2Settings. If that word is absent, find
    // returns npos and the whole output is searched, which makes the check stricter rather than
    // empty.
    const std::string firstLines = computer.output.substr(0, computer.output.find("Spo2Settings"));
    EXPECT_EQ(firstLines.find("phone"), std::string::npos) << firstLines;
}

TEST_F(CommandLineTest, TheBuiltInTraceReadsAsAHealthyFingertip)
{
    for (const char* bpm : {"50", "72", "140"}) {
        const auto result = lumitra({"estimate", "--hr", bpm});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const std::size_t at = result.output.find("SpO2: ");
        ASSERT_NE(at, std::string::npos) << result.output;
        // Skips the six characters of "SpO2: " and reads the digits up to the first other
        // character. Dashes in place of a number would make stoi throw and fail the test.
        const int spo2 = std::stoi(result.output.substr(at + 6));
        EXPECT_GE(spo2, 95) << bpm << " bpm";
        EXPECT_LE(spo2, 99) << bpm << " bpm";
        EXPECT_NE(result.output.find(std::string("heart rate: ") + bpm + " bpm"), std::string::npos) << result.output;
    }
}

TEST_F(CommandLineTest, FramesWritesTheRawTrace)
{
    const auto trace = dataDirectory_ / "trace.csv";
    {
        // The inner block closes the stream, so all rows are on disk before the command opens the
        // trace.
        std::ofstream file(trace);
        file << "R,G,B\n";
        // The red level rises by one with each row and so tells which input row an output row came
        // from. The 60 rows thin to 30, which with the header make the 31 lines expected below;
        // output row 2 has red 202, so the row with 201 was left out.
        for (int i = 0; i < 60; ++i) // 2 s at 30 Hz
            file << 200 + i << ",50,10\n";
    }
    const auto csv = dataDirectory_ / "frames.csv";
    const auto result = lumitra({"frames", "--trace", trace.string(), "--csv", csv.string()});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::ifstream file(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // 30 Hz thinned to 15 Hz: every second sample, the pulse being the red level
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "counter,red,green,blue,pulse");
    EXPECT_EQ(lines[1], "1,200.000,50.000,10.000,200.000");
    EXPECT_EQ(lines[2], "2,202.000,50.000,10.000,202.000");
}

} // namespace
} // namespace lumitra::cli

namespace lumitra::cli {
namespace {

class SynthesizedVideoTest : public CommandLineTest, public ::testing::WithParamInterface<int> {};

// The product's own videos, encoded and decoded like a recording, give the
// rate they were made with.
TEST_P(SynthesizedVideoTest, MeasuresTheRateTheVideoWasMadeWith)
{
    const int bpm = GetParam();
    const auto video = dataDirectory_ / ("synth-" + std::to_string(bpm) + ".mp4");
    const auto made = lumitra({"synth", "--hr", std::to_string(bpm), "--seconds", "60", "-o", video.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    // With --only hr the test needs neither a calibration nor the special settings folder. The
    // result may differ by up to 2 bpm, so a video made at 180 passes from 178 to 182.
    const auto measured = lumitra({"measure", "--video", video.string(), "--only", "hr", "--json"});
    ASSERT_EQ(measured.exitCode, 0) << measured.errors;
    const auto report = nlohmann::json::parse(measured.output);
    EXPECT_EQ(report["outcome"], "finished");
    ASSERT_TRUE(report["heartrate"]["final"].is_number());
    EXPECT_NEAR(report["heartrate"]["final"].get<double>(), bpm, 2.0);
}

// The rate itself becomes the last part of the test's name, so a failure shows at once which rate
// was missed.
INSTANTIATE_TEST_SUITE_P(Rates, SynthesizedVideoTest, ::testing::Values(45, 60, 72, 80, 90, 100, 120, 150, 180),
                         ::testing::PrintToStringParamName());

// Frames without light end the measurement with the advice for them and an
// outcome that names it.
TEST_F(CommandLineTest, DarkFramesEndWithTheTooDarkAdvice)
{
    const auto video = dataDirectory_ / "dark.mp4";
    // Both the low levels and the pulse of zero are needed: the next test leaves --pulse out and
    // so has a pulse in its dark video. Here the frames hold neither light nor beat.
    const auto made = lumitra({"synth", "--levels", "8,4,3", "--pulse", "0,0,0", "--seconds", "60", "-o", video.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const auto measured = lumitra({"measure", "--video", video.string(), "--json"});
    // Exit code 3 goes with the outcome "no-pulse". The report is still printed in full, so it can
    // be parsed although the command did not succeed.
    EXPECT_EQ(measured.exitCode, 3) << measured.errors;
    const auto report = nlohmann::json::parse(measured.output);
    EXPECT_EQ(report["outcome"], "no-pulse");
    EXPECT_EQ(report["advice"], "Too dark: switch the light on; on a computer without a torch, hold a lamp right "
                                "behind your fingertip");
    EXPECT_EQ(report["check"], "dark");
    EXPECT_TRUE(report["heartrate"]["final"].is_null());
    EXPECT_TRUE(report["spo2"]["final"].is_null());
}

// Videos with a pulse in them that are no lit fingertip (nearly black, a
// bare white light, a grey scene) give no value and store nothing.
TEST_F(CommandLineTest, VideosOfNoLitFingertipStoreNothing)
{
    struct Case {
        const char* levels;
        const char* check;
        const char* advice;
    };
    // The levels serve both as the option's value and as part of the file name, which keeps the
    // three videos apart. The cases share one data directory, so the history check at the end of
    // each pass also covers the passes before it.
    for (const auto& [levels, check, advice] :
         {Case{"15,10,8", "dark", "Too dark: "}, Case{"255,255,255", "clipped", "Too bright: "},
          Case{"128,128,128", "no finger", "No finger on the lens: "}}) {
        const auto video = dataDirectory_ / (std::string("scene-") + levels + ".mp4");
        const auto made = lumitra({"synth", "--levels", levels, "--seconds", "45", "-o", video.string()});
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        const auto measured = lumitra({"measure", "--video", video.string(), "--json"});
        EXPECT_EQ(measured.exitCode, 3) << levels << ": " << measured.errors;
        const auto report = nlohmann::json::parse(measured.output);
        EXPECT_EQ(report["outcome"], "no-pulse") << levels;
        EXPECT_TRUE(report["heartrate"]["accepted"].empty()) << levels;
        EXPECT_TRUE(report["spo2"]["accepted"].empty()) << levels;
        EXPECT_EQ(report["check"], check);
        EXPECT_EQ(report["advice"].get<std::string>().rfind(advice, 0), 0u) << report["advice"];
        const auto listed = lumitra({"history", "--json"});
        ASSERT_EQ(listed.exitCode, 0) << listed.errors;
        EXPECT_TRUE(nlohmann::json::parse(listed.output).empty()) << levels;
    }
}

// Without a screen, what the app shows as pop-ups is said on standard
// error: the countdown's instruction and its seconds, and why a measurement
// ended without a result.
TEST_F(CommandLineTest, TheTerminalSaysWhatTheScreenShowsAsPopUps)
{
    const auto dark = dataDirectory_ / "dark.mp4";
    const auto shortVideo = dataDirectory_ / "short.mp4";
    ASSERT_EQ(lumitra({"synth", "--levels", "8,4,3", "--pulse", "0,0,0", "--seconds", "60", "-o", dark.string()}).exitCode, 0);
    ASSERT_EQ(lumitra({"synth", "--seconds", "6", "-o", shortVideo.string()}).exitCode, 0);
    struct Case {
        std::string video;
        int exitCode;
        const char* says;
    };
    // The two videos end in different ways: the dark one gives exit code 3 and a finger check, the
    // 6 s one runs out before a value is found and gives 4. Both must print the countdown first.
    for (const auto& c : {Case{dark.string(), 3, "Finger check: Too dark: switch the light on"},
                          Case{shortVideo.string(), 4,
                               "Recording ended: The recording ended before a heart rate or SpO2 value was found, so "
                               "nothing was stored."}}) {
        const auto result = lumitra({"measure", "--video", c.video, "--settings", spo2ShownSettings()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        EXPECT_NE(result.errors.find("Starting ...: Cover the camera with your fingertip, a light behind it...\n  2 ...\n  1 ...\n"),
                  std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
    }
}

// --plot draws a real PNG of its size, from a measurement and from a
// replay; a path that cannot take it is refused before anything runs.
struct PlotCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> command;
};

class PlotTest : public CommandLineTest, public ::testing::WithParamInterface<PlotCase> {
protected:
    // Copies the command of the case before adding to it, so a test may call this several times
    // with different paths, as the one for bad paths does.
    testing::ProcessResult plotInto(const std::string& path)
    {
        auto arguments = GetParam().command;
        arguments.insert(arguments.end(), {"--plot", path});
        return lumitra(arguments);
    }
};

TEST_P(PlotTest, IsAPngOfItsSize)
{
    const auto picture = dataDirectory_ / "plot.png";
    const auto result = plotInto(picture.string());
    // Looked at before the exit code, since a build without Qt cannot draw and would otherwise
    // count as a failure instead of a skip.
    if (result.errors.find("has no Qt") != std::string::npos)
        GTEST_SKIP() << "built without Qt";
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::ifstream png(picture, std::ios::binary);
    // These 24 bytes hold the 8-byte signature, the length and type of the first chunk, then width
    // and height, 4 bytes each. Hence the type is at 12, the width at 16 and the height at 20. A
    // shorter file leaves zeros, which fail the comparisons.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(head.substr(12, 4), "IHDR");
    // PNG stores its numbers with the highest byte first. The casts matter because char may be
    // signed: 1200 is stored as 00 00 04 B0, so 4 * 256 + 176, and B0 without the cast could
    // become negative and spoil the sum.
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 1200u);
    EXPECT_EQ(be32(20), 900u);
    EXPECT_GT(std::filesystem::file_size(picture), 20000u) << "a picture with lines on it";
}

TEST_P(PlotTest, ABadPathIsRefusedBeforeAnythingRuns)
{
    // Two ways a path cannot take a file: its folder does not exist, or it is a folder itself. The
    // second would get past a check that looks at the parent folder alone.
    for (const auto& path : {(dataDirectory_ / "no-folder" / "plot.png").string(), dataDirectory_.string()}) {
        const auto result = plotInto(path);
        if (result.errors.find("has no Qt") != std::string::npos)
            GTEST_SKIP() << "built without Qt";
        EXPECT_EQ(result.exitCode, 2) << path;
        EXPECT_NE(result.errors.find("cannot write the plot " + path), std::string::npos) << result.errors;
        EXPECT_EQ(result.output.find("outcome"), std::string::npos) << "nothing was measured";
    }
    const auto listed = lumitra({"history", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_TRUE(nlohmann::json::parse(listed.output).empty()) << "nothing was stored";
}

// Both commands use the synthetic source and so need no input file. The frames case sends its CSV
// to /dev/null, as only the picture is looked at.
INSTANTIATE_TEST_SUITE_P(
    Commands, PlotTest,
    ::testing::Values(PlotCase{"Measure", {"measure", "--synthetic", "--health", "deny"}},
                      PlotCase{"Frames", {"frames", "--synthetic", "--csv", "/dev/null"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumitra::cli
