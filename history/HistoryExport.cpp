/*
 * Renders measurement records as text, either as the cells of a list row or as comma-separated
 * export lines. Both read the same record fields and round to whole numbers, but a row shows a
 * missing value as dashes where the export keeps a 0. The caller supplies the date formatter and
 * so decides how dates look.
 */
#include "history/HistoryExport.h"

#include "history/DeviceDateFormatter.h"
#include "history/MeasurementRecord.h"

#include <cstdio>

namespace lumitra {
namespace {
// The format must take exactly one double. Results longer than 63 characters are cut off.
std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

HistoryRowTexts historyRowTexts(const StoreValue& record, const DeviceDateFormatter& rowDates)
{
    HistoryRowTexts texts;
    if (const auto date = MeasurementRecord::date(record))
        texts.date = rowDates.format(*date);
    const double heartrate = MeasurementRecord::number(record, MeasurementRecord::kHeartrate);
    const double spo2 = MeasurementRecord::number(record, MeasurementRecord::kSpo2);
    // The test is made before rounding, so only an exact 0 gives dashes; 0.4 shows as "0 bpm".
    texts.heartrate = heartrate == 0 ? "--" : formatted("%.0f bpm", heartrate);
    texts.spo2 = spo2 == 0 ? "--" : formatted("%.0f%%", spo2);
    for (int label = 0; label < MeasurementRecord::kLabelCount; ++label) {
        if (!MeasurementRecord::hasLabel(record, label))
            continue;
        if (!texts.labelNames.empty())
            texts.labelNames += ", ";
        texts.labelNames += MeasurementRecord::kLabelNames[static_cast<size_t>(label)];
    }
    return texts;
}

std::vector<std::string> exportLines(const std::vector<const StoreValue*>& records,
                                     const DeviceDateFormatter& exportDates)
{
    std::vector<std::string> lines{"Date,Heart Rate,Saturation"};
    for (const StoreValue* record : records) {
        const auto date = MeasurementRecord::date(*record);
        // An undated record keeps its empty first column, as in ",72,97", so the values stay under
        // their headings.
        lines.push_back((date ? exportDates.format(*date) : std::string()) + "," +
                        formatted("%.0f", MeasurementRecord::number(*record, MeasurementRecord::kHeartrate)) + "," +
                        formatted("%.0f", MeasurementRecord::number(*record, MeasurementRecord::kSpo2)));
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between lines: there is none at the end, and an empty list gives
        // an empty string.
        if (i > 0)
            joined += separator;
        joined += lines[i];
    }
    return joined;
}

} // namespace lumitra
