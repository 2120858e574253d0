/*
 * Starts the built command-line program as a child process and checks which shared libraries a
 * command makes the loader open, along with exit codes, messages and files. runTracingLibraries
 * puts the loader's trace on the child's standard error, and loadsAnyOf searches that text for the
 * decoding and drawing lists. Trace and program messages share that one stream, so the traced runs
 * are checked by substring and count, not against a whole text. The last test runs without the
 * trace: it copies the bare executable into an otherwise empty folder and checks what still works
 * there.
 */
#include "testing/EvaluationFixtures.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDataDirectory.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace lumitra::cli {
namespace {

// Runs `lumitra` with the dynamic loader naming every library it loads
// (dlopen included) on standard error.
testing::ProcessResult runTracingLibraries(const std::vector<std::string>& arguments)
{
    // `env` sets the variable for the child alone and then becomes the program, so the exit code
    // that comes back is the program's own.
    std::vector<std::string> command{"env", "LD_DEBUG=files", LUMITRA_CLI_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing::runProcess(command);
}

// The name must follow "file=" directly and may go on after the match, so "libavcodec" also finds
// "file=libavcodec.so.N", whatever the version. A name traced with a leading directory is not
// matched.
bool loadsAnyOf(const std::string& trace, const std::vector<std::string>& libraries)
{
    for (const auto& library : libraries)
        if (trace.find("file=" + library) != std::string::npos)
            return true;
    return false;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const std::vector<std::string> kDecoding{"libavcodec", "libavformat", "libswscale"};
const std::vector<std::string> kDrawing{"libQt6Core", "libQt6Gui", "libQt6Widgets"};

// The rows share one new data directory, so the commands have to cope with a store that holds
// nothing yet.
TEST(CliStart, CommandsThatNeitherDecodeNorDrawLoadNoMediaOrQtLibrary)
{
    testing::TemporaryDataDirectory directory;
    const std::string data = directory.path().string();
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--version"},
             {"settings", "--data-dir", data},
             {"history", "list", "--data-dir", data},
             {"history", "list", "--json", "--data-dir", data},
             {"chart", "--period", "month", "--data-dir", data},
         }) {
        const auto result = runTracingLibraries(arguments);
        // Needed beside the two negative checks: a command that failed early would load no library
        // either, and would pass them.
        EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.errors;
        EXPECT_FALSE(loadsAnyOf(result.errors, kDecoding)) << arguments[0];
        EXPECT_FALSE(loadsAnyOf(result.errors, kDrawing)) << arguments[0];
    }
}

TEST(CliStart, TheOneProgramHasEveryCommandAndLoadsTheDecoderOnlyToDecode)
{
    testing::TemporaryDataDirectory directory;
    const auto help = testing::runProcess({LUMITRA_CLI_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The spaces around the name tie the match to an entry of the command list; the word inside a
    // sentence of the help, after a single space, does not count.
    for (const char* command : {"chart", "estimate", "evaluate", "frames", "history", "measure", "settings"})
        EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos) << command;

    const auto unknown = testing::runProcess({LUMITRA_CLI_BINARY, "nosuch"});
    // 2 tells a command line that was not understood from a run that failed, which gives 1 in the
    // tests below.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.errors.find("unknown command 'nosuch'"), std::string::npos) << unknown.errors;

    // A measurement decodes but draws nothing.
    const auto measured = runTracingLibraries({"measure", "--health", "deny", "--data-dir", directory.path().string()});
    EXPECT_EQ(measured.exitCode, 0) << measured.errors;
    // This also proves that the trace works: without loader output, the checks that nothing was
    // loaded would pass for the wrong reason.
    EXPECT_TRUE(loadsAnyOf(measured.errors, kDecoding));
    EXPECT_FALSE(loadsAnyOf(measured.errors, kDrawing));
}

// Traces are measured without FFmpeg; a video among the recordings opens the
// decoder's module, and every message is said once.
TEST(CliStart, EvaluateLoadsTheVideoDecoderOnlyForAVideo)
{
    testing::TemporaryDataDirectory directory;
    testing::TemporaryDirectory folder;
    testing::writeTraceCsv(folder.path() / "trace.csv", testing::pulseTrace(72, 40));
    // The reference lies beside the trace under the same stem, with 40 rows for the 40 seconds of
    // the trace.
    std::string reference = "Pulse,SpO2\n";
    for (int second = 0; second < 40; ++second)
        reference += "72,97\n";
    testing::writeFile(folder.path() / "trace.reference.csv", reference);
    const std::string missing = (folder.path() / "missing").string();

    const auto traces = runTracingLibraries({"evaluate", folder.path().string(), missing, "--json"});
    EXPECT_EQ(traces.exitCode, 1) << traces.errors; // the missing path
    // Counted rather than merely found, so a message printed twice fails.
    EXPECT_EQ(occurrences(traces.errors, missing + ": no such file or folder"), 1u) << traces.errors;
    EXPECT_FALSE(loadsAnyOf(traces.errors, kDecoding));
    EXPECT_FALSE(loadsAnyOf(traces.errors, kDrawing));
    // parse throws on text around the JSON, so this also checks that messages stay off standard
    // output.
    const auto measured = nlohmann::json::parse(traces.output)["summary"];
    EXPECT_EQ(measured["measurements"], 1);
    // The missing path shows in the exit code and on standard error, but is not counted among the
    // errors of the summary.
    EXPECT_EQ(measured["errors"], 0);

    const auto video = folder.path() / "video.mp4";
    const auto made = testing::runProcess({LUMITRA_CLI_BINARY, "synth", "--hr", "72", "--seconds", "40", "-o",
                                           video.string()});
    // Fatal, because the rest of the test needs the video. It has the same rate and length as the
    // trace, so the same reference text serves both.
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    testing::writeFile(folder.path() / "video.reference.csv", reference);
    const auto both = runTracingLibraries({"evaluate", folder.path().string(), missing, "--json"});
    EXPECT_EQ(both.exitCode, 1) << both.errors;
    EXPECT_EQ(occurrences(both.errors, missing + ": no such file or folder"), 1u) << both.errors;
    EXPECT_TRUE(loadsAnyOf(both.errors, kDecoding));
    EXPECT_FALSE(loadsAnyOf(both.errors, kDrawing));
    const auto report = nlohmann::json::parse(both.output);
    EXPECT_EQ(report["summary"]["measurements"], 2);
    EXPECT_EQ(report["summary"]["errors"], 0);
    // Fatal, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(report["recordings"].size(), 2u);
    EXPECT_EQ(report["recordings"][1]["recording"], "video.mp4");
    EXPECT_NEAR(report["recordings"][1]["heartrate"]["final"].get<double>(), 72.0, 2.0);
}

// A program without its modules still runs what needs none of them, and
// names the module a command needs before it runs or stores anything.
TEST(CliStart, AMissingModuleIsNamedAndNothingRuns)
{
    testing::TemporaryDataDirectory directory;
    testing::TemporaryDirectory folder;
    const auto program = folder.path() / "bin" / "lumitra";
    std::filesystem::create_directories(program.parent_path());
    // copy_file does not create folders, hence the step before. The executable alone is copied, so
    // no module lies beside it.
    std::filesystem::copy_file(LUMITRA_CLI_BINARY, program);
    const std::string data = directory.path().string();
    const std::string picture = (folder.path() / "picture.png").string();
    const std::string video = (folder.path() / "video.mp4").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string module; // empty: the command needs none
    };
    // An option can decide the need as well as the command: `chart` alone runs, `chart --png`
    // needs the drawing module. The bindings follow the member order of Case.
    for (const auto& [arguments, module] : std::vector<Case>{
             {{"measure", "--health", "deny", "--stop-after", "1"}, "liblumitra-media.so"},
             {{"measure", "--synthetic", "--health", "deny", "--plot", picture}, "liblumitra-draw.so"},
             {{"frames", "--synthetic", "--plot", picture}, "liblumitra-draw.so"},
             {{"synth", "-o", video, "--seconds", "1"}, "liblumitra-media.so"},
             {{"chart", "--png", picture}, "liblumitra-draw.so"},
             {{"chart"}, ""},
             {{"settings"}, ""},
             {{"--version"}, ""},
         }) {
        std::vector<std::string> command{program.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        if (arguments[0] != "--version") {
            command.push_back("--data-dir");
            command.push_back(data);
        }
        const auto result = testing::runProcess(command);
        if (module.empty()) {
            EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.errors;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << arguments[0];
        EXPECT_NE(result.errors.find(module + ", which "), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(" is missing"), std::string::npos) << result.errors;
        // Empty output and absent files show that the module was missed before the command began
        // its work, not halfway through.
        EXPECT_EQ(result.output, "") << arguments[0];
        EXPECT_FALSE(std::filesystem::exists(picture)) << arguments[0];
        EXPECT_FALSE(std::filesystem::exists(video)) << arguments[0];
    }
    // Has to follow the loop: the failed measure runs were given this same data directory, and the
    // empty list shows that they stored nothing.
    const auto history = testing::runProcess({program.string(), "history", "list", "--data-dir", data});
    EXPECT_EQ(history.output, "no measurements stored yet\n");
}

} // namespace
} // namespace lumitra::cli
