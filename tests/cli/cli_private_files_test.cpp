// Health data is the user's alone whatever the umask: the data folder, the
// stores with their side files, backups and exports are for the owner only.
#include "testing/EvaluationFixtures.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace lumitra::cli {
namespace {

// Keeps the nine permission bits and drops the file type. When stat fails the zeroed struct gives
// mode 0, which matches neither 0600 nor 0700, so the caller's check fails too.
mode_t modeOf(const std::filesystem::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

class PrivateFilesTest : public ::testing::Test {
protected:
    // The umask belongs to the process and is inherited by the commands it starts. With 0 nothing
    // is masked off, so the modes seen are those the program asked for; TearDown puts the old one
    // back for later tests.
    void SetUp() override { previousMask = ::umask(0); }
    void TearDown() override { ::umask(previousMask); }

    testing::ProcessResult lumitra(std::vector<std::string> arguments, const std::filesystem::path& data)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", data.string()});
        return testing::runProcess(arguments);
    }

    mode_t previousMask = 0;
    testing::TemporaryDirectory folder;
};

TEST_F(PrivateFilesTest, EverythingWrittenIsTheOwnersAloneEvenWithAnOpenUmask)
{
    // Neither folder exists yet, so the import has to make both.
    const auto data = folder.path() / "new" / "data";
    const auto csv = folder.path() / "records.csv";
    std::ofstream(csv) << "Date,Heart Rate,Saturation\n2026-03-01 10:00:00,64,97\n";
    ASSERT_EQ(lumitra({"history", "import", csv.string()}, data).exitCode, 0);
    // A recording with its reference, for the commands that replay one.
    const std::string trace = (folder.path() / "trace.csv").string();
    testing::writeTraceCsv(trace, testing::pulseTrace(72, 40));
    std::ofstream reference(folder.path() / "trace.reference.csv");
    reference << "Pulse,SpO2\n";
    for (int second = 0; second < 40; ++second)
        reference << "72,97\n";
    // Closed by hand, since the stream lives to the end of the test and its rows might otherwise
    // still be in the buffer when a command reads the file.
    reference.close();
    // Pictures and frame levels are a person's measurements as much as an export is.
    for (const auto& [arguments, file] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"backup", "@"}, "backup"},
             {{"history", "export", "--csv", "@"}, "export.csv"},
             {{"history", "export", "--json", "@"}, "export.json"},
             {{"history", "export", "--eml", "@"}, "export.eml"},
             {{"health", "export", "--fhir", "@"}, "health.json"},
             {{"frames", "--trace", trace, "--csv", "@"}, "frames.csv"},
             {{"evaluate", trace, "--csv", "@"}, "evaluation.csv"},
             {{"measure", "--synthetic", "--health", "deny", "--plot", "@"}, "measurement.png"},
             {{"frames", "--trace", trace, "--plot", "@"}, "frames.png"},
             {{"chart", "--png", "@"}, "charts.png"},
         }) {
        auto line = arguments;
        for (auto& argument : line)
            if (argument == "@")
                argument = (folder.path() / file).string();
        const auto result = lumitra(line, data);
        if (result.errors.find("has no Qt") != std::string::npos)
            continue; // a build without the drawing module draws nothing
        ASSERT_EQ(result.exitCode, 0) << file << ": " << result.errors;
        // With an open umask a file made the ordinary way would be 0666 and a folder 0777, so 0600
        // and 0700 are only met if the program sees to them itself.
        EXPECT_EQ(modeOf(folder.path() / file), 0600) << file;
    }
    EXPECT_EQ(modeOf(data), 0700);
    // Takes in whatever side files are left beside the stores, without naming them.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(modeOf(entry.path()), 0600) << entry.path();
}

TEST_F(PrivateFilesTest, AnOpenDataFolderIsTightenedAndSaidOnce)
{
    const auto data = folder.path() / "data";
    // The mode is set explicitly below, because create_directory under a umask of 0 leaves 0777.
    std::filesystem::create_directory(data);
    ::chmod(data.c_str(), 0755);
    const auto first = lumitra({"history", "list"}, data);
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_NE(first.errors.find("it is now yours alone"), std::string::npos) << first.errors;
    EXPECT_EQ(modeOf(data), 0700);
    // The first run left the folder at 0700, so the second has nothing to tighten and must not
    // repeat the notice, which goes to the error stream though the command succeeds.
    const auto second = lumitra({"history", "list"}, data);
    EXPECT_EQ(second.errors.find("yours alone"), std::string::npos) << second.errors;
}

} // namespace
} // namespace lumitra::cli
