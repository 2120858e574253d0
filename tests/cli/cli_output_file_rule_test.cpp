// No file a command writes may be one of the data folder's stores: a picture
// or an export named after the history would otherwise overwrite it, and
// the next start would move the "damaged" store aside and begin empty.
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace lumitra::cli {
namespace {

// Reads raw bytes. A file that cannot be opened gives an empty string, the same as an empty file.
std::string contentsOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own data folder one level below a temporary one, so links can be made beside
// it without showing up in the snapshots of the folder.
class OutputFileRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listing the history makes the settings store; the health store is
        // made by hand so both exist with their own bytes.
        ASSERT_EQ(lumitra({"history", "list"}).exitCode, 0);
        // Comes after the command above, which makes the data folder; a stream would not create
        // it. Each temporary stream closes at the end of its line, which puts the bytes on disk
        // before the next command runs.
        std::ofstream(data / "health.sqlite", std::ios::binary) << "health store bytes";
        std::ofstream(data / "defaults.sqlite-wal", std::ios::binary) << "write-ahead log bytes";
    }

    // Puts the arguments between the program's path and --data-dir, so a test names just the
    // command and its own options.
    testing::ProcessResult lumitra(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", data.string()});
        return testing::runProcess(arguments);
    }

    // Maps each file name in the folder to its bytes. Comparing two such maps shows a changed file
    // as well as one that was added or removed, such as a half-written output.
    std::map<std::string, std::string> stores() const
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            contents[entry.path().filename().string()] = contentsOf(entry.path());
        return contents;
    }

    testing::TemporaryDirectory folder;
    // Built from `folder`, so it has to be declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path data = folder.path() / "data";
};

// Every command that writes a file, with "@" where the file goes.
const std::vector<std::vector<std::string>> kWritingCommands = {
    {"measure", "--synthetic", "--plot", "@"},
    {"frames", "--synthetic", "--csv", "@"},
    {"frames", "--synthetic", "--plot", "@"},
    {"chart", "--png", "@"},
    {"history", "export", "--csv", "@"},
    {"history", "export", "--eml", "@"},
    {"history", "export", "--fhir", "@"},
    {"history", "export", "--json", "@"},
    {"health", "export", "--fhir", "@"},
    {"evaluate", ".", "--csv", "@"},
    {"synth", "-o", "@", "--force"},
    {"backup", "@"},
};

TEST_F(OutputFileRuleTest, EveryCommandRefusesToWriteOverTheHistoryStore)
{
    const auto before = stores();
    for (auto arguments : kWritingCommands) {
        std::string line;
        for (auto& argument : arguments) {
            if (argument == "@")
                argument = (data / "defaults.sqlite").string();
            line += argument + " ";
        }
        const auto result = lumitra(arguments);
        EXPECT_EQ(result.exitCode, 2) << line << result.errors;
        EXPECT_NE(result.errors.find("defaults.sqlite is the settings store itself; choose a file outside the data folder"),
                  std::string::npos)
            << line << result.errors;
        // A measurement must be refused before it is taken into the history, not only when the
        // picture is due; the unchanged folder below says the same for the files. The synth case
        // carries --force, so forcing does not lift the rule.
        EXPECT_EQ(result.output.find("stored"), std::string::npos) << line << result.output;
        EXPECT_EQ(stores(), before) << line;
    }
}

TEST_F(OutputFileRuleTest, EveryWayOfNamingAStoreOrItsSideFileIsRefused)
{
    std::filesystem::create_directory_symlink(data, folder.path() / "link");
    // The hard link has a name and folder of its own and nothing to resolve, so comparing paths
    // cannot tell that it is the store; the identity of the file has to be looked at.
    ASSERT_EQ(::link((data / "health.sqlite").c_str(), (folder.path() / "hard-link").c_str()), 0);
    const std::filesystem::path cwdRelative = std::filesystem::relative(data / "defaults.sqlite");
    // Stores and their side files are refused with different words. The -journal file does not
    // exist, so that case can be told by its name alone.
    const struct {
        const char* how;
        std::filesystem::path file;
        const char* said;
    } cases[] = {
        {"the health store", data / "health.sqlite", "is the health store itself"},
        {"the history's write-ahead log", data / "defaults.sqlite-wal", "is a working file of the settings store"},
        {"a side file not made yet", data / "health.sqlite-journal", "is a working file of the health store"},
        {"through a symlinked folder", folder.path() / "link" / "defaults.sqlite", "is the settings store itself"},
        {"with dot-dot in the path", data / ".." / "data" / "health.sqlite", "is the health store itself"},
        {"a hard link to a store", folder.path() / "hard-link", "is the health store itself"},
        {"relative to the working folder", cwdRelative, "is the settings store itself"},
    };
    const auto before = stores();
    for (const auto& [how, file, said] : cases) {
        const auto result = lumitra({"history", "export", "--json", file.string()});
        EXPECT_EQ(result.exitCode, 2) << how << ": " << result.errors;
        EXPECT_NE(result.errors.find(said), std::string::npos) << how << ": " << result.errors;
        EXPECT_EQ(stores(), before) << how;
    }
}

TEST_F(OutputFileRuleTest, AFileBesideTheStoresIsWritten)
{
    // The other side of the rule: it covers the stores and their working files, not the whole data
    // folder, so a new name in it is accepted.
    const auto result = lumitra({"history", "export", "--json", (data / "export.json").string()});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(std::filesystem::exists(data / "export.json"));
}

} // namespace
} // namespace lumitra::cli

namespace lumitra::cli {
namespace {

// An empty folder would be the working folder, where the stores would land
// beside whatever the user keeps there.
TEST(DataFolderOptionTest, AnEmptyFolderIsRefusedBeforeAnythingIsWritten)
{
    testing::TemporaryDirectory folder;
    for (const char* option : {"--data-dir", "--settings"}) {
        const auto result = testing::runProcess({LUMITRA_CLI_BINARY, "history", "list", option, ""});
        EXPECT_EQ(result.exitCode, 2) << option;
        EXPECT_NE(result.errors.find(std::string(option) + " needs a folder"), std::string::npos) << result.errors;
    }
    EXPECT_FALSE(std::filesystem::exists("defaults.sqlite"));
}

} // namespace
} // namespace lumitra::cli
