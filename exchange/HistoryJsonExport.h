#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "history/MeasurementRecord.h"

#include <string>
#include <vector>

namespace lumitra::exchange {

inline constexpr const char* kHistoryJsonFormat = "lumitra-history";
inline constexpr int kHistoryJsonVersion = 1;

// The records as they are stored, oldest first, in a JSON document:
// {"format": "lumitra-history", "version": 1, "records": [{"date":
// "2024-03-20T15:30:00.25+01:00", "hr": 72.0, "spo2": 97.0, "labels": [seven
// booleans]}]}. Numbers keep every digit, dates the microsecond, so reading
// the file back gives the same records. A record without a date is left out
// (counted in `leftOut`).
std::string historyJsonExport(const std::vector<history::MeasurementRecord>& records, const platform::foundation::DeviceLocale& locale, size_t* leftOut = nullptr);

} // namespace lumitra::exchange
