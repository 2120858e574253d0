/*
 * Checks which shared libraries the `lumitra` program loads, along with its help text and its
 * answer to an unknown command. One helper runs the program with the loader's trace switched on,
 * the other searches that trace for library names, so the tests judge by what is really loaded
 * during a run. Light commands must load nothing from either group of libraries, while a
 * measurement must load from the decoding group alone.
 */
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra {
namespace {

// Runs `lumitra` with the dynamic loader naming every library it loads
// (dlopen included) on standard error.
testing::ProcessResult runTracingLibraries(const std::vector<std::string>& arguments)
{
    // `env` sets the variable for the child only, and programs started by that child inherit it.
    // The trace arrives on the same stream as the program's own messages, so `errors` holds both.
    std::vector<std::string> command{"env", "LD_DEBUG=files", LUMITRA_CLI_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing::runProcess(command);
}

bool loadsAnyOf(const std::string& trace, const std::vector<std::string>& libraries)
{
    // The text is matched as the beginning of a name right after `file=`, so `libavcodec` finds
    // the library whatever version number follows `.so`.
    for (const auto& library : libraries)
        if (trace.find("file=" + library) != std::string::npos)
            return true;
    return false;
}

const std::vector<std::string> kDecoding{"libavcodec", "libavformat", "libswscale", "libfftw3"};
const std::vector<std::string> kDrawing{"libQt6Core", "libQt6Gui", "libQt6Widgets"};

TEST(CliStart, CommandsThatNeitherDecodeNorDrawLoadNoMediaOrQtLibrary)
{
    testing::TemporaryDataDirectory directory;
    const std::string data = directory.path().string();
    // `chart` is given no `--png` here, so it has no picture to draw and must stay clear of Qt as
    // well.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--version"},
             {"settings", "--data-dir", data},
             {"history", "list", "--data-dir", data},
             {"history", "list", "--json", "--data-dir", data},
             {"chart", "--period", "month", "--data-dir", data},
         }) {
        const auto result = runTracingLibraries(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.errors;
        EXPECT_FALSE(loadsAnyOf(result.errors, kDecoding)) << arguments[0];
        EXPECT_FALSE(loadsAnyOf(result.errors, kDrawing)) << arguments[0];
    }
}

TEST(CliStart, OtherCommandsAndTheHelpAreHandedToTheProgramsThatHaveThem)
{
    testing::TemporaryDataDirectory directory;
    const auto help = testing::runProcess({LUMITRA_CLI_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Two spaces before and one after select the command's own entry in the help list, not the
    // same word within a sentence.
    for (const char* command : {"chart", "estimate", "evaluate", "frames", "history", "measure", "settings"})
        EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos) << command;

    const auto unknown = testing::runProcess({LUMITRA_CLI_BINARY, "nosuch"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.errors.find("unknown command 'nosuch'"), std::string::npos) << unknown.errors;

    // A measurement decodes but draws nothing.
    const auto measured = runTracingLibraries({"measure", "--health", "deny", "--data-dir", directory.path().string()});
    EXPECT_EQ(measured.exitCode, 0) << measured.errors;
    // This also proves that the trace works: if it were empty, the checks for absent libraries
    // would pass without testing anything.
    EXPECT_TRUE(loadsAnyOf(measured.errors, kDecoding));
    EXPECT_FALSE(loadsAnyOf(measured.errors, kDrawing));
}

} // namespace
} // namespace lumitra
