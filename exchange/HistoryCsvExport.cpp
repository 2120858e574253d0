/*
 * Writes history records as CSV text. HistoryCsvWriter gathers lines in a buffer and passes them
 * to the stream in blocks; historyCsvLine builds each line, and historyCsvExport runs the writer
 * over a string stream. finish has to be the last call, because the remaining lines, or the header
 * alone when no record was written, reach the stream there.
 */
#include "exchange/HistoryCsvExport.h"

#include <unicode/timezone.h>

#include <charconv>

namespace lumitra::exchange {
namespace {

// The shortest text that reads back as the same double; empty for none.
std::string valueField(double value)
{
    if (value == 0)
        return {};
    // The shortest form of a double fits in 32 characters, sign and exponent included.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string zoneName(const platform::foundation::DeviceLocale& locale)
{
    icu::UnicodeString id;
    locale.icuTimeZone()->getID(id);
    std::string name;
    id.toUTF8String(name);
    return name;
}

std::string labelField(const history::MeasurementRecord& record)
{
    std::string names;
    for (int label = 0; label < history::kLabelCount; ++label) {
        if (!record.hasLabel(label))
            continue;
        if (!names.empty())
            names += "; ";
        names += history::kLabelNames[static_cast<size_t>(label)];
    }
    return names;
}

} // namespace

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// zoneField goes in as it stands, so the caller must have put it through csvField already. A heart
// rate of 72 without a saturation gives "72,," before the grade.
std::string historyCsvLine(const history::MeasurementRecord& record, const IsoDateTimeFormatter& dates, std::string_view zoneField)
{
    std::string line = dates.format(*record.date);
    line += ',';
    line += zoneField;
    line += ',';
    line += valueField(record.heartrate);
    line += ',';
    line += valueField(record.spo2);
    line += ',';
    if (record.grade)
        line += history::resultGradeKey(*record.grade);
    line += ',';
    line += csvField(labelField(record));
    line += "\r\n";
    return line;
}

HistoryCsvWriter::HistoryCsvWriter(ExportStream& out, const platform::foundation::DeviceLocale& locale)
    : out_(out), dates_(locale), zone_(csvField(zoneName(locale))), lines_(kHistoryCsvHeader)
{
    lines_ += "\r\n";
}

void HistoryCsvWriter::add(const history::MeasurementRecord& record)
{
    if (!record.date) {
        ++leftOut_;
        return;
    }
    lines_ += historyCsvLine(record, dates_, zone_);
    ++written_;
    // A block goes out once it reaches 32768 bytes, which bounds the memory a long history takes.
    // After a failed write nothing more is sent, yet the buffer is still emptied; written_ counts
    // lines added, not lines delivered.
    if (lines_.size() >= (1 << 15)) {
        failed_ = failed_ || !out_.write(lines_);
        lines_.clear();
    }
}

bool HistoryCsvWriter::finish()
{
    failed_ = failed_ || !out_.write(lines_);
    lines_.clear();
    return !failed_;
}

std::string historyCsvExport(const std::vector<history::MeasurementRecord>& records,
                             const platform::foundation::DeviceLocale& locale, size_t* leftOut)
{
    StringExportStream text;
    HistoryCsvWriter writer(text, locale);
    for (const auto& record : records)
        writer.add(record);
    writer.finish();
    if (leftOut)
        *leftOut = writer.leftOut();
    return text.take();
}

} // namespace lumitra::exchange
