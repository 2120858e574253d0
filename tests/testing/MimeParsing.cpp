/*
 * Gives a mail message to a Python script and turns the JSON it prints into a value that tests can
 * query. The string version writes the message to a temporary file and passes its path to the path
 * version, which runs the script.
 */
#include "testing/MimeParsing.h"

#include "testing/ProcessRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace lumitra::testing {

nlohmann::json parseMimeFileWithPython(const std::string& path)
{
    const auto result = runProcess({"python3", LUMITRA_TEST_SOURCE_DIR "/testing/mime_parse.py", path});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // With exceptions off, output that is not JSON gives a discarded value: the test fails, yet
    // the caller still gets an empty object to query.
    const auto parsed = nlohmann::json::parse(result.output, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << result.output;
    return parsed.is_discarded() ? nlohmann::json::object() : parsed;
}

nlohmann::json parseMimeWithPython(const std::string& message)
{
    // The process id keeps test programs running side by side apart, the counter keeps calls
    // within one program apart.
    static std::atomic<int> counter{0};
    const auto file = std::filesystem::temp_directory_path() /
                      ("lumitra-mime-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".eml");
    // The unnamed stream closes at the end of this statement, so the whole message is on disk
    // before Python opens it.
    std::ofstream(file, std::ios::binary) << message;
    auto parsed = parseMimeFileWithPython(file.string());
    std::filesystem::remove(file);
    return parsed;
}

} // namespace lumitra::testing
