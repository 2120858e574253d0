#pragma once

#include "history/MeasurementRecord.h"

#include <string>
#include <vector>

namespace lumitra::history {

class DeviceDateFormatter;

// What a row of the results list shows of one record.
struct HistoryRowTexts {
    std::string date;       // medium date and short time style
    std::string heartrate;  // "72 bpm", or "--" for 0
    std::string spo2;       // "97%", or "--" for 0
    std::string labelNames; // the set labels in label order, then the own labels, joined with ", "
    std::string note;       // the user's note, as stored
    bool spo2Calibrated = false; // the SpO2 was mapped by the camera's calibration
};

HistoryRowTexts historyRowTexts(const MeasurementRecord& record, const DeviceDateFormatter& rowDates);

// The export lines of some records, in the given order: the header
// "Date,Heart Rate,Saturation", then "date,hr,spo2" per record with the date
// as "yyyy-MM-dd HH:mm:ss" and the values as whole numbers (0 stays "0").
// One record's line of those.
std::string exportLine(const MeasurementRecord& record, const DeviceDateFormatter& exportDates);
std::vector<std::string> exportLines(const std::vector<const MeasurementRecord*>& records,
                                     const DeviceDateFormatter& exportDates);
std::string joinLines(const std::vector<std::string>& lines, const std::string& separator);

} // namespace lumitra::history
