/*
 * Checks built mail against an independent parser: the message goes to a temporary file, a Python
 * script reads it, and its JSON output is returned.
 */
#include "testing/PythonMimeParser.h"

#include "platform/mail/MimeMessage.h"
#include "testing/ProcessRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace lumitra::testing {

nlohmann::json parseMimeWithPython(const std::string& message)
{
    static std::atomic<int> serial{0};
    // The process id and the counter keep names distinct between parallel test processes and
    // between calls.
    const auto file = std::filesystem::temp_directory_path() /
                      ("lumitra-mail-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".eml");
    // The unnamed stream closes at the end of this statement, so Python finds the complete file.
    // Binary mode leaves line ends unchanged.
    std::ofstream(file, std::ios::binary) << message;
    const auto result = runProcess({"python3", LUMITRA_TEST_SOURCE_DIR "/testing/mime_parse.py", file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // Unreadable output fails the test without throwing, and the caller gets an empty object.
    const auto parsed = nlohmann::json::parse(result.output, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << result.output;
    return parsed.is_discarded() ? nlohmann::json::object() : parsed;
}

nlohmann::json parseMailWithPython(const platform::mail::MailMessage& mail) { return parseMimeWithPython(platform::mail::buildMimeMessage(mail)); }

std::string firstPartText(const nlohmann::json& parsed)
{
    // No parts gives an empty text.
    if (!parsed.contains("parts") || parsed["parts"].empty())
        return {};
    std::string text = parsed["parts"][0]["text"];
    std::erase(text, '\r');
    // The message ends its body with a line break of its own.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace lumitra::testing
