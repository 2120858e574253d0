/*
 * Reads a CSV export back into history records, in one of two forms told apart by the first line.
 * The exact mail header leads to mailRecord, with dates in the user's zone; another header that
 * names date, heart rate and saturation leads to fullRecord, with ISO dates and columns found by
 * name. readHistoryCsv cuts the text into lines, fields cuts a line, and the chosen function gives
 * a record or a problem text. A faulty line is reported with its number and reading goes on; an
 * unknown header ends it.
 */
#include "exchange/HistoryFileReader.h"

#include "exchange/HistoryCsvExport.h"
#include "exchange/IsoDateTime.h"

#include "platform/foundation/Instant.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace lumitra::exchange {
namespace {

constexpr std::string_view kHeader = "Date,Heart Rate,Saturation";

// The fields of one line; a field in double quotes may hold commas and "".
std::optional<std::vector<std::string>> fields(std::string_view line)
{
    // Starts with one empty field and adds one per comma, so a,,b gives three fields and an empty
    // line gives one.
    std::vector<std::string> result(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped here; a lone
            // quote closes the field. So "a""b" in the file reads as a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                result.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                result.back() += c;
            }
        } else if (c == '"' && result.back().empty()) {
            // A quote opens a quoted field only while the field is still empty; further on it is
            // kept as an ordinary character.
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

// from_chars expects a decimal point whatever the locale and skips no leading space. Parsing must
// reach the end of the text, so "72 bpm" is refused instead of read as 72.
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
        // Strict parsing refuses 2024-02-30 instead of rolling it over to 1 March.
        format_->setLenient(false);
    }

    std::optional<platform::foundation::Instant> parse(const std::string& text) const
    {
        if (!format_)
            return std::nullopt;
        const auto unicode = icu::UnicodeString::fromUTF8(text);
        icu::ParsePosition position(0);
        const UDate date = format_->parse(unicode, position);
        // ICU stops where the pattern is satisfied and leaves the rest unread, so the position
        // must have reached the end for the text to be a date and nothing more. UDate counts
        // milliseconds, hence the factor of 1000 below.
        if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
            return std::nullopt;
        return platform::foundation::instantFromMicroseconds(static_cast<std::int64_t>(date) * 1000);
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

// Where each field of the full export is, by the names of its first line;
// columns it does not know are passed over, so a later export still reads.
struct FullCsvColumns {
    std::optional<size_t> date, heartrate, spo2, grade, labels;
    size_t count = 0;

    static std::optional<FullCsvColumns> of(const std::vector<std::string>& names)
    {
        FullCsvColumns columns;
        columns.count = names.size();
        // For the header in kHistoryCsvHeader this finds date 0, heartrate 2, spo2 3, grade 4 and
        // labels 5, with a count of 6. Time Zone is among the columns passed over. If a name comes
        // twice, the later column is used.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "Date")
                columns.date = i;
            else if (names[i] == "Heart Rate")
                columns.heartrate = i;
            else if (names[i] == "Saturation")
                columns.spo2 = i;
            else if (names[i] == "Grade")
                columns.grade = i;
            else if (names[i] == "Labels")
                columns.labels = i;
        }
        if (!columns.date || !columns.heartrate || !columns.spo2)
            return std::nullopt;
        return columns;
    }
};

// An empty field is no value.
std::optional<double> valueField(const std::string& text) { return text.empty() ? std::optional<double>(0) : number(text); }

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// "Resting; Training (After)": the labels by name; nullopt with `problem` for a name it does not know.
std::optional<history::MeasurementLabels> labelsField(std::string_view text, std::string& problem)
{
    history::MeasurementLabels labels{};
    while (!text.empty()) {
        // In "Resting; Training (After)" the first name ends at 7 and 8 characters are removed;
        // trimmed takes off the space left in front of the next. After the last semicolon find
        // gives npos, and the two min calls keep both cuts within the text.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string name = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (name.empty())
            continue;
        const auto known = std::find(history::kLabelNames.begin(), history::kLabelNames.end(), name);
        if (known == history::kLabelNames.end()) {
            problem = quotedForMessage(name) + " is not a label";
            return std::nullopt;
        }
        labels[static_cast<size_t>(known - history::kLabelNames.begin())] = true;
    }
    return labels;
}

std::optional<ImportedRecord> fullRecord(const std::vector<std::string>& values, const FullCsvColumns& columns,
                                         std::string& problem)
{
    // This has to come first: the column positions are used on values below without another bounds
    // check.
    if (values.size() != columns.count) {
        problem = "not " + std::to_string(columns.count) + " fields as the first line names them";
        return std::nullopt;
    }
    ImportedRecord record;
    std::string dateProblem;
    const auto date = parseIsoDateTime(values[*columns.date], dateProblem);
    if (!date) {
        problem = quotedForMessage(values[*columns.date]) + " is not a date: " + dateProblem;
        return std::nullopt;
    }
    record.date = *date;
    const auto heartrate = valueField(values[*columns.heartrate]);
    const auto spo2 = valueField(values[*columns.spo2]);
    if (!heartrate || !spo2) {
        problem = quotedForMessage(values[heartrate ? *columns.spo2 : *columns.heartrate]) + " is not a number";
        return std::nullopt;
    }
    record.heartrate = *heartrate;
    record.spo2 = *spo2;
    if (problem = recordValueProblem(record.heartrate, record.spo2); !problem.empty())
        return std::nullopt;
    // The grade and labels columns may be missing altogether, and an empty grade leaves the record
    // without one; a grade that is there but unknown refuses the whole line.
    if (columns.grade && !values[*columns.grade].empty()) {
        record.grade = history::resultGradeFromKey(values[*columns.grade]);
        if (!record.grade) {
            problem = quotedForMessage(values[*columns.grade]) + " is not a grade (good, fair or poor)";
            return std::nullopt;
        }
    }
    if (columns.labels) {
        const auto labels = labelsField(values[*columns.labels], problem);
        if (!labels)
            return std::nullopt;
        record.labels = *labels;
    }
    return record;
}

// A line of the mail's CSV: the date in the user's zone to the second, whole numbers.
std::optional<ImportedRecord> mailRecord(const std::vector<std::string>& values, const ExportDateParser& dates,
                                         std::string& problem)
{
    if (values.size() != 3) {
        problem = "not three fields (date, heart rate, saturation)";
        return std::nullopt;
    }
    const auto date = dates.parse(values[0]);
    if (!date) {
        problem = quotedForMessage(values[0]) + " is not a date as yyyy-MM-dd HH:mm:ss";
        return std::nullopt;
    }
    // number is used here and not valueField, so an empty field in a mail line is a problem and
    // not a missing value.
    const auto heartrate = number(values[1]);
    const auto spo2 = number(values[2]);
    if (!heartrate || !spo2) {
        problem = quotedForMessage(values[heartrate ? 2 : 1]) + " is not a number";
        return std::nullopt;
    }
    if (problem = recordValueProblem(*heartrate, *spo2); !problem.empty())
        return std::nullopt;
    ImportedRecord record;
    record.date = *date;
    record.heartrate = *heartrate;
    record.spo2 = *spo2;
    // Tells these records from those of fullRecord, which does not set it.
    record.rounded = true;
    return record;
}

} // namespace

HistoryFileContents readHistoryCsv(std::string_view text, const platform::foundation::DeviceLocale& locale)
{
    HistoryFileContents contents;
    contents.format = "CSV";
    const ExportDateParser dates(locale);
    std::optional<FullCsvColumns> full;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted too, so the number in a message is the line's place in the file.
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string source = "line " + std::to_string(lineNumber);
        if (lineNumber == 1) {
            const auto names = fields(line);
            // The mail's header also names the three required columns, so without this test it
            // would be taken for a full export and its dates read as ISO 8601.
            if (line != kHeader && names)
                full = FullCsvColumns::of(*names);
            if (line != kHeader && !full) {
                contents.format.clear();
                contents.problems.push_back("line 1: neither a Lumitra export (CSV starting with \"" +
                                            std::string(kHeader) + "\" or \"" + std::string(kHistoryCsvHeader) +
                                            "\") nor JSON");
                return contents;
            }
            continue;
        }
        if (line.empty())
            continue;
        // This text stands when fields finds no closing quote; fullRecord and mailRecord put their
        // own reason in its place when they refuse a line.
        std::string problem = full ? "a quoted field without its closing quote"
                                   : "not three fields (date, heart rate, saturation)";
        const auto values = fields(line);
        std::optional<ImportedRecord> record;
        if (values)
            record = full ? fullRecord(*values, *full, problem) : mailRecord(*values, dates, problem);
        if (!record) {
            contents.problems.push_back(source + ": " + problem);
            continue;
        }
        record->source = source;
        contents.records.push_back(std::move(*record));
    }
    // No line was read at all; format is cleared as it is for an unknown header.
    if (lineNumber == 0) {
        contents.format.clear();
        contents.problems.push_back("the file is empty");
    }
    return contents;
}

} // namespace lumitra::exchange
