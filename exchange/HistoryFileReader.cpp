/*
 * Decides which reader gets an export by its first character after blanks: anything but an opening
 * brace goes to the CSV reader, while the rest is parsed as JSON and passed on by its top-level
 * keys. Text that fits none of them comes back with one problem and an empty format, which
 * importHistoryText takes as unreadable. The two message helpers serve the JSON export reader too.
 */
#include "exchange/HistoryFileReader.h"

#include "platform/foundation/JsonDocument.h"

#include <cmath>
#include <cstdio>

namespace lumitra::exchange {
namespace {

// Deeper nesting than any export has: refused before it costs anything.
constexpr int kMaxJsonDepth = 64;
// About 100,000 records of a FHIR export; parsed, about 1 GB at most.
constexpr std::size_t kMaxJsonValues = 12'000'000;

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string quotedForMessage(std::string_view text)
{
    constexpr size_t kShown = 40;
    std::string result = "'";
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // As a signed char, a byte from 0x80 up would be negative, pass the test below 0x20 and
        // turn UTF-8 text into escapes.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            result += escaped;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result + (text.size() > kShown ? "...'" : "'");
}

std::string recordValueProblem(double heartrate, double spo2)
{
    // NaN makes both comparisons false, so it needs the isfinite test. 0 passes here and for SpO2
    // because it stands for no value.
    if (!std::isfinite(heartrate) || heartrate < 0 || heartrate > 300)
        return "heart rate " + number(heartrate) + " is not between 0 and 300 beats a minute";
    if (!std::isfinite(spo2) || spo2 < 0 || spo2 > 100)
        return "SpO2 " + number(spo2) + " is not between 0 and 100 %";
    return {};
}

HistoryFileContents readHistoryFile(std::string_view contents, const platform::foundation::DeviceLocale& locale)
{
    contents = withoutByteOrderMark(contents);
    const size_t first = contents.find_first_not_of(" \t\r\n");
    // Empty or blank text goes this way as well, so the CSV reader has to cope with it.
    if (first == std::string_view::npos || contents[first] != '{') {
        auto csv = readHistoryCsv(contents, locale);
        return csv;
    }
    HistoryFileContents failed;
    std::string error;
    // The import has checked the file's size already; only the nesting is bounded here.
    const auto parsed = platform::foundation::parseJsonDocument(contents, "JSON", error, platform::foundation::JsonLimits{contents.size(), kMaxJsonDepth, kMaxJsonValues});
    if (!parsed) {
        // "JSON: line 3, column 7: ...", or what else is wrong.
        failed.problems.push_back("not valid " + error);
        return failed;
    }
    const nlohmann::json& document = *parsed;
    // Looked up first, so a document with both keys is read as FHIR and its "format" is not
    // consulted.
    if (document.contains("resourceType"))
        return readFhirResource(document);
    if (document.contains("format"))
        return readHistoryJsonExport(document);
    failed.problems.push_back("a JSON document that is neither a Lumitra history export (no \"format\") "
                              "nor a FHIR resource (no \"resourceType\")");
    return failed;
}

} // namespace lumitra::exchange
