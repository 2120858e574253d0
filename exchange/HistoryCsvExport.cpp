#include "exchange/HistoryCsvExport.h"

#include "exchange/IsoDateTime.h"

#include <unicode/timezone.h>

#include <charconv>

namespace lumitra::exchange {
namespace {

// The shortest text that reads back as the same double; empty for none.
std::string valueField(double value)
{
    if (value == 0)
        return {};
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

std::string historyCsvExport(const std::vector<history::MeasurementRecord>& records,
                             const platform::foundation::DeviceLocale& locale, size_t* leftOut)
{
    const IsoDateTimeFormatter dates(locale);
    const std::string zone = csvField(zoneName(locale));
    std::string text(kHistoryCsvHeader);
    text += "\r\n";
    size_t withoutDate = 0;
    for (const auto& record : records) {
        if (!record.date) {
            ++withoutDate;
            continue;
        }
        text += dates.format(*record.date) + "," + zone + "," + valueField(record.heartrate) + "," +
                valueField(record.spo2) + "," +
                (record.grade ? std::string(history::resultGradeKey(*record.grade)) : std::string()) + "," +
                csvField(labelField(record)) + "\r\n";
    }
    if (leftOut)
        *leftOut = withoutDate;
    return text;
}

} // namespace lumitra::exchange
