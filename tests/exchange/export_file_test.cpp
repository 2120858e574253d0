#include "exchange/ExportFile.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <sys/stat.h>

namespace lumitra::exchange {
namespace {

// A pipe (a process substitution, `mkfifo`) or a device such as /dev/null is
// written to: a companion file renamed over it would put a file in its place
// (as root, /dev/null itself).
TEST(ExportFileTest, APipeIsWrittenToAndStaysAPipe)
{
    testing::TemporaryDirectory folder;
    const auto pipe = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] {
        std::ifstream in(pipe, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    std::string error;
    EXPECT_TRUE(writeExportFile(pipe, "Date,Heart Rate,Saturation\n", error)) << error;
    EXPECT_EQ(read.get(), "Date,Heart Rate,Saturation\n");
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pipe.partial"));
}

// A command opens its file before a long run, to fail before it.
TEST(ExportFileTest, AFileThatCannotBeMadeIsSaidBeforeAnythingIsWritten)
{
    testing::TemporaryDirectory folder;
    const auto file = folder.path() / "missing" / "out.csv";
    ExportFile exported(file);
    std::string problem;
    EXPECT_FALSE(exported.good(problem));
    EXPECT_EQ(problem, "cannot write " + file.string() + ": No such file or directory");
    EXPECT_FALSE(exported.write("row\n"));
    std::string error;
    EXPECT_FALSE(exported.commit(error));
    EXPECT_EQ(error, problem);
}

} // namespace
} // namespace lumitra::exchange
