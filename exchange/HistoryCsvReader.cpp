#include "exchange/HistoryFileReader.h"

#include "platform/foundation/Instant.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <charconv>
#include <memory>

namespace lumitra::exchange {
namespace {

constexpr std::string_view kHeader = "Date,Heart Rate,Saturation";

// The fields of one line; a field in double quotes may hold commas and "".
std::optional<std::vector<std::string>> fields(std::string_view line)
{
    std::vector<std::string> result(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                result.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                result.back() += c;
            }
        } else if (c == '"' && result.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            result.emplace_back();
        } else {
            result.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    return result;
}

std::optional<double> number(const std::string& text)
{
    double value = 0;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

// Reads the dates as the export wrote them: the fixed pattern in the
// user's calendar and time zone.
class ExportDateParser {
public:
    explicit ExportDateParser(const platform::foundation::DeviceLocale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyy-MM-dd HH:mm:ss"),
                                                          locale.icuLocale(), status);
        if (U_FAILURE(status)) {
            format_.reset();
            return;
        }
        format_->adoptTimeZone(locale.icuTimeZone().release());
        format_->setLenient(false);
    }

    std::optional<platform::foundation::Instant> parse(const std::string& text) const
    {
        if (!format_)
            return std::nullopt;
        const auto unicode = icu::UnicodeString::fromUTF8(text);
        icu::ParsePosition position(0);
        const UDate date = format_->parse(unicode, position);
        if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
            return std::nullopt;
        return platform::foundation::instantFromMicroseconds(static_cast<std::int64_t>(date) * 1000);
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

} // namespace

HistoryFileContents readHistoryCsv(std::string_view text, const platform::foundation::DeviceLocale& locale)
{
    HistoryFileContents contents;
    contents.format = "CSV";
    const ExportDateParser dates(locale);
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string source = "line " + std::to_string(lineNumber);
        if (lineNumber == 1) {
            if (line != kHeader) {
                contents.format.clear();
                contents.problems.push_back("line 1: neither a Lumitra export (CSV starting with \"" +
                                            std::string(kHeader) + "\") nor JSON");
                return contents;
            }
            continue;
        }
        if (line.empty())
            continue;
        auto fail = [&](const std::string& problem) { contents.problems.push_back(source + ": " + problem); };
        const auto values = fields(line);
        if (!values || values->size() != 3) {
            fail("not three fields (date, heart rate, saturation)");
            continue;
        }
        const auto date = dates.parse((*values)[0]);
        if (!date) {
            fail(quotedForMessage((*values)[0]) + " is not a date as yyyy-MM-dd HH:mm:ss");
            continue;
        }
        const auto heartrate = number((*values)[1]);
        const auto spo2 = number((*values)[2]);
        if (!heartrate || !spo2) {
            fail(quotedForMessage((*values)[heartrate ? 2 : 1]) + " is not a number");
            continue;
        }
        if (const auto problem = recordValueProblem(*heartrate, *spo2); !problem.empty()) {
            fail(problem);
            continue;
        }
        ImportedRecord record;
        record.date = *date;
        record.heartrate = *heartrate;
        record.spo2 = *spo2;
        record.rounded = true;
        record.source = source;
        contents.records.push_back(std::move(record));
    }
    if (lineNumber == 0) {
        contents.format.clear();
        contents.problems.push_back("the file is empty");
    }
    return contents;
}

} // namespace lumitra::exchange
