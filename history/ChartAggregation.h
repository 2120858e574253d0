#pragma once

#include "history/MeasurementRecord.h"
#include "platform/foundation/Instant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra {

// One point of a chart series: x in seconds since 1970, y the daily mean.
struct ChartDataEntry {
    double x = 0;
    double y = 0;
    bool operator==(const ChartDataEntry&) const = default;
};

// The means of one day key over the positive values of its records.
struct DailyAggregate {
    double hr = 0;
    double spo2 = 0;
    std::string dateString;
    // The date of the day's last record with a positive value; for a day
    // without one, the date of its last record. Absent when no record has the key.
    std::optional<Instant> date;
};

struct ChartSeries {
    std::vector<ChartDataEntry> hr;
    std::vector<ChartDataEntry> spo2;
    double minTimestamp = 0; // now when there is no point
    double maxTimestamp = 0; // 0 when there is no point
};

// The daily aggregate of the records whose day (DeviceCalendar::dayKey) is `dayKey`.
DailyAggregate dailyAggregate(const std::vector<MeasurementRecord>& records, std::string_view dayKey);

// One heart-rate and one SpO2 point per day with records, walking day by
// day from `daysAgo` days back (or, when negative, from the first record's
// date) to today.
ChartSeries chartSeries(const std::vector<MeasurementRecord>& records, std::int32_t daysAgo);

} // namespace lumitra
