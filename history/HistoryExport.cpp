/*
 * Turns measurement records into text, for rows of the results list and for comma-separated export
 * lines. The caller supplies the date formatter, which decides how dates look in either form. Rows
 * replace zero values with "--", while export lines keep them as numbers.
 */
#include "history/HistoryExport.h"

#include "history/DeviceDateFormatter.h"

#include <cstdio>

namespace lumitra::history {
namespace {
std::string formatted(const char* format, double value)
{
    char text[64];
    // snprintf cuts longer text to 63 characters and a terminator.
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

HistoryRowTexts historyRowTexts(const MeasurementRecord& record, const DeviceDateFormatter& rowDates)
{
    HistoryRowTexts texts;
    // Without a date the text stays empty.
    if (record.date)
        texts.date = rowDates.format(*record.date);
    const double heartrate = record.heartrate;
    const double spo2 = record.spo2;
    // The test is for exactly 0, so 0.4 is shown as "0 bpm".
    texts.heartrate = heartrate == 0 ? "--" : formatted("%.0f bpm", heartrate);
    texts.spo2 = spo2 == 0 ? "--" : formatted("%.0f%%", spo2);
    // The mark is dropped along with a value shown as "--".
    texts.spo2Calibrated = record.spo2Calibrated && spo2 != 0;
    for (int label = 0; label < kLabelCount; ++label) {
        if (!record.hasLabel(label))
            continue;
        if (!texts.labelNames.empty())
            texts.labelNames += ", ";
        texts.labelNames += kLabelNames[static_cast<size_t>(label)];
    }
    // Continues the same list, so a separator appears just where a name precedes it.
    for (const std::string& name : record.customLabels)
        texts.labelNames += (texts.labelNames.empty() ? "" : ", ") + name;
    texts.note = record.note;
    return texts;
}

std::string exportLine(const MeasurementRecord& record, const DeviceDateFormatter& exportDates)
{
    // A record without a date keeps its three columns: ",72,97".
    return (record.date ? exportDates.format(*record.date) : std::string()) + "," + formatted("%.0f", record.heartrate) +
           "," + formatted("%.0f", record.spo2);
}

std::vector<std::string> exportLines(const std::vector<const MeasurementRecord*>& records,
                                     const DeviceDateFormatter& exportDates)
{
    // The header is there even for no records.
    std::vector<std::string> lines{"Date,Heart Rate,Saturation"};
    for (const MeasurementRecord* record : records)
        lines.push_back(exportLine(*record, exportDates));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Separators go between lines, with none at the end; an empty list gives an empty string.
        if (i > 0)
            joined += separator;
        joined += lines[i];
    }
    return joined;
}

} // namespace lumitra::history
