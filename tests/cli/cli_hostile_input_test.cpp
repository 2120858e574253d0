// The command line given what a careless or hostile user gives it: files
// built to crash a parser, numbers beyond every sensible range, settings
// that cannot be read, and a data folder that cannot hold the store.
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lumitra::cli {
namespace {

// Builds the start of a version 1.0 NPY file for little-endian doubles with any shape text, so a
// test can declare sizes that the data after it doesn't have.
std::string npyHeader(const std::string& shape)
{
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': " + shape + ", }";
    // The 10 bytes are the magic, version and length field, and the 1 is the closing newline;
    // together with the header they must fill a multiple of 64. For the shape
    // "(9223372036854775807, 0)" the text is 77 characters, 88 in total, so 40 spaces bring it to
    // 128.
    while ((10 + header.size() + 1) % 64 != 0)
        header += ' ';
    header += '\n';
    std::string bytes = "\x93NUMPY\x01";
    // Appended on its own because a string built from a literal ends at the first zero byte.
    bytes += '\0';
    // The header length is stored as two bytes, low byte first; 118 becomes 118 and 0.
    bytes += static_cast<char>(header.size() & 0xff);
    bytes += static_cast<char>(header.size() >> 8);
    return bytes + header;
}

// Each test starts with an empty temporary folder, in which it builds the files, settings or
// blocked data folders it needs before running the binary on them.
class HostileInputTest : public ::testing::Test {
protected:
    // An empty `dataDirectory` stands for the folder's own "data", so only tests about an unusual
    // data folder need to pass one.
    testing::ProcessResult lumitra(std::vector<std::string> arguments, std::filesystem::path dataDirectory = {})
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(),
                         {"--data-dir", (dataDirectory.empty() ? folder / "data" : dataDirectory).string()});
        return testing::runProcess(arguments);
    }

    // Creates parent folders as needed and writes the bytes unchanged. The stream is a temporary,
    // so the file is closed before the path is returned and a child process can read it.
    std::filesystem::path write(const std::string& name, const std::string& bytes)
    {
        const auto file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // A video of the user's own fingertip, as `lumitra synth` writes one,
    // made once per test: the sample's and --synthetic's measurements are
    // never stored.
    std::string ownVideo()
    {
        // The synthesis gets a data folder of its own, so the one under test is touched only by
        // the commands being checked.
        const auto video = folder / "own-72bpm.mp4";
        if (!std::filesystem::exists(video)) {
            const auto made = lumitra({"synth", "--seconds", "40", "-o", video.string()}, folder / "synth-data");
            EXPECT_EQ(made.exitCode, 0) << made.errors;
        }
        return video.string();
    }

    // A settings folder holding the bundled files, with `name` replaced by `contents` (or missing).
    std::string settingsWith(const std::string& name, const std::optional<std::string>& contents)
    {
        // The counter gives each call a new folder; the case table builds all its settings before
        // the first command runs, so a shared folder would be overwritten.
        const auto settings = folder / ("settings-" + std::to_string(++settingsFolders));
        std::filesystem::create_directories(settings);
        for (const char* file : {"Spo2Settings.json", "HeartrateSettings.json", "CameraSettings.json"})
            std::filesystem::copy_file(std::filesystem::path(LUMITRA_TEST_SOURCE_DIR) / "../resources" / file,
                                       settings / file);
        // Removed first, then written only if there are contents: `nullopt` leaves the file
        // missing, while an empty string leaves an empty file, and the two have different
        // messages.
        std::filesystem::remove(settings / name);
        if (contents)
            std::ofstream(settings / name) << *contents;
        return settings.string();
    }

    testing::TemporaryDirectory folder;
    int settingsFolders = 0;
};

// Each case must end with exit code 2, name the option or file at fault and print nothing to the
// output.
TEST_F(HostileInputTest, BadInputIsRefusedByNameWithoutCrashingOrHanging)
{
    const auto trace = write("trace.csv", "R,G,B\n1,2,3\n").string();
    // 6148914691236517206 * 3 is 2^64 + 2, which wraps to 2 in 64 bits and would seem to fit the
    // data. The 80 bytes that follow are the 10 doubles the message reports.
    const auto overflow = write("overflow.npy", npyHeader("(6148914691236517206, 3)") + std::string(80, '\0')).string();
    // Zero columns make the product 0, which matches the empty data, so the shape has to be
    // refused for itself and not for its size.
    const auto noColumns = write("nocolumns.npy", npyHeader("(9223372036854775807, 0)")).string();
    // 6e51 fits a double but not a float, whose largest value is about 3.4e38.
    const auto beyondFloat = write("beyond.csv", "R,G,B\n1,6e51,3\n").string();
    // Holds terminal control sequences; the message must quote them as visible `\x1b` and `\x07`
    // text.
    const auto escapes = write("escapes.csv", "\x1b[2J\x1b]0;owned\x07\n").string();
    const auto timed = write("timed.csv", "time,R,G,B\n0,1,2,3\n33,1,2,3\n").string();
    const auto backwards = write("backwards.csv", "time,R,G,B\n0,1,2,3\n33,1,2,3\n20,1,2,3\n").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned;
    };
    const std::vector<Case> cases = {
        {{"measure", "--stop-after", "1e300"}, "--stop-after"},
        {{"measure", "--stop-after", "-1"}, "--stop-after"},
        {{"measure", "--trace", trace, "--rate", "1e-300"}, "--rate"},
        {{"frames", "--trace", trace, "--rate", "1e300"}, "--rate"},
        {{"evaluate", "--limit", "1e300", folder.path().string()}, "--limit"},
        {{"evaluate", "--rate", "1e-300", folder.path().string()}, "--rate"},
        {{"measure", "--trace", overflow}, overflow + ": holds 10 values"},
        {{"frames", "--trace", overflow}, overflow + ": holds 10 values"},
        {{"measure", "--trace", noColumns}, noColumns + ": has the shape"},
        {{"measure", "--trace", beyondFloat}, "beyond the float range"},
        {{"measure", "--trace", escapes}, "found \"\\x1b[2J\\x1b]0;owned\\x07\""},
        {{"measure", "--trace", timed, "--rate", "30"}, "--rate is only for traces without times"},
        {{"frames", "--trace", timed, "--rate", "60"}, "--rate is only for traces without times"},
        {{"measure", "--trace", backwards}, "line 4 has the time 20 ms, not after the previous frame's 33 ms"},
        {{"settings", "--settings", settingsWith("Spo2Settings.json", std::string(50000, '[') + std::string(50000, ']'))},
         "Spo2Settings.json: line 1, column 65: nested more than 64 levels deep"},
        {{"measure", "--settings", settingsWith("HeartrateSettings.json", "{\"results\": [}")},
         "HeartrateSettings.json: line 1, column 14: "},
        {{"measure", "--settings", settingsWith("CameraSettings.json", "")}, "CameraSettings.json: empty file"},
        {{"frames", "--synthetic", "--settings", settingsWith("Spo2Settings.json", std::nullopt)},
         "Spo2Settings.json: no such file"},
        {{"measure", "--settings",
          settingsWith("HeartrateSettings.json", "{\"results\": [\n  {\"iPhoneModel\": \"iphone6\", \"rawDataSize\": 256,\n"
                                                 "   \"windwoSize\": 5}]}")},
         "HeartrateSettings.json:3:4: unknown key \"windwoSize\" in row \"iphone6\""},
    };
    for (const auto& c : cases) {
        const auto result = lumitra(c.arguments);
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.mentioned), std::string::npos) << result.errors;
        // Checked for each case, because file names and contents given by the user can end up in a
        // message.
        EXPECT_EQ(result.errors.find('\x1b'), std::string::npos) << "a control character reached the terminal";
        EXPECT_TRUE(result.output.empty()) << result.output;
    }
}

TEST_F(HostileInputTest, AStoreThatCannotBeWrittenIsSaidAndEndsNonZero)
{
    // Where the store file belongs there is a folder; or the data folder is a file.
    const auto blocked = folder / "blocked";
    // A folder can't be opened as a database file, so this blocks the store even for root, whom
    // permissions wouldn't stop.
    std::filesystem::create_directories(blocked / "defaults.sqlite");
    const auto notAFolder = write("data-file", "not a folder");
    for (const auto& data : {blocked, notAFolder}) {
        SCOPED_TRACE(data.string());
        // The measurement itself succeeds, so the values are printed, but the exit code is 1
        // because the record was lost.
        const auto measured = lumitra({"measure", "--video", ownVideo(), "--health", "deny"}, data);
        EXPECT_EQ(measured.exitCode, 1) << measured.errors;
        EXPECT_NE(measured.errors.find("not stored in the history"), std::string::npos) << measured.errors;
        EXPECT_EQ(measured.output.find("stored in"), std::string::npos) << measured.output;
        EXPECT_NE(measured.output.find("heart rate: "), std::string::npos) << "the values are still shown";
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"history", "list"}, {"history", "delete", "1"}, {"history", "label", "1"}}) {
            // Commands that need the history must report that it can't be read instead of treating
            // it as empty.
            const auto result = lumitra(arguments, data);
            EXPECT_EQ(result.exitCode, 1) << arguments[1] << result.errors;
            EXPECT_NE(result.errors.find("cannot be read"), std::string::npos) << result.errors;
            EXPECT_TRUE(result.output.empty()) << result.output;
        }
    }
    // The obstacle must still be there: the program may not clear a path to make room for its
    // store.
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "defaults.sqlite"));
}

// The two stores fail separately: the history keeps its record when the health store can't be
// written, and the exit code still reports the failure.
TEST_F(HostileInputTest, AHealthStoreThatCannotBeWrittenIsSaidAndTheHistoryKeepsTheRecord)
{
    const auto data = folder / "data";
    // Made before the first measurement in the default data folder, which would otherwise create
    // the store file itself.
    std::filesystem::create_directories(data / "health.sqlite"); // a folder where the store belongs
    const auto measured = lumitra({"measure", "--video", ownVideo(), "--health", "allow"});
    EXPECT_EQ(measured.exitCode, 1) << measured.errors;
    EXPECT_NE(measured.errors.find("was not written to the health store"), std::string::npos) << measured.errors;
    EXPECT_NE(measured.errors.find("stored in the history"), std::string::npos) << measured.errors;
    EXPECT_EQ(measured.output.find("stored in"), std::string::npos) << measured.output;
    EXPECT_NE(measured.output.find("heart rate: "), std::string::npos) << "the values are still shown";
    // Confirms from a second process that the record really reached the history, as the error
    // message says.
    const auto listed = lumitra({"history", "list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_NE(listed.output.find("   1  "), std::string::npos) << listed.output;
    EXPECT_TRUE(std::filesystem::is_directory(data / "health.sqlite"));
}

TEST_F(HostileInputTest, AReadOnlyStoreLosesNothingAndSaysSo)
{
    // Root can write despite the permission bits, so the commands below would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    // Stores one record while writing is still possible, so there is something to lose.
    ASSERT_EQ(lumitra({"measure", "--video", ownVideo(), "--health", "deny"}).exitCode, 0);
    const auto data = folder / "data";
    for (const auto& entry : std::filesystem::directory_iterator(data))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
    // Read and execute let the folder be listed and its files opened; without write no new file,
    // such as a database journal, can be created in it.
    std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto measured = lumitra({"measure", "--video", ownVideo(), "--health", "deny"});
    const auto removed = lumitra({"history", "delete", "1"});
    const auto charted = lumitra({"chart"});
    // Write access comes back before any result is checked, since the listing below and the
    // removal of the temporary folder need it. No ASSERT stands between the two permission
    // changes, as its early return would leave the folder locked.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(measured.exitCode, 1) << measured.errors;
    EXPECT_EQ(removed.exitCode, 1) << removed.errors;
    // not "no data": the history is there, it only cannot be opened
    EXPECT_EQ(charted.exitCode, 1) << charted.output;
    EXPECT_NE(charted.errors.find("the history cannot be read"), std::string::npos) << charted.errors;
    EXPECT_EQ(charted.output.find("no data"), std::string::npos) << charted.output;
    // The record made before the lock must still be listed, so neither the failed measurement nor
    // the failed delete removed it.
    const auto listed = lumitra({"history", "list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_NE(listed.output.find("   1  "), std::string::npos) << listed.output;
}

} // namespace
} // namespace lumitra::cli
