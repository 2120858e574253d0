#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "history/MeasurementRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::exchange {

// The first line of the CSV below; the mail's CSV has a line of its own.
inline constexpr std::string_view kHistoryCsvHeader = "Date,Time Zone,Heart Rate,Saturation,Grade,Labels";

// The records, oldest first, as a spreadsheet reads them: the date in ISO
// 8601 with its offset and microseconds ("2024-03-20T15:30:00.25+01:00"),
// the zone it is written in ("Europe/Berlin"), the values with every digit
// (empty for none), the grade's key and the labels by name joined by "; ".
// A record without a date is left out (counted in `leftOut`).
std::string historyCsvExport(const std::vector<history::MeasurementRecord>& records,
                             const platform::foundation::DeviceLocale& locale, size_t* leftOut = nullptr);

// A field as CSV holds it: in double quotes (and "" for each one) when it has
// a comma, a quote or a line break.
std::string csvField(std::string_view text);

} // namespace lumitra::exchange
