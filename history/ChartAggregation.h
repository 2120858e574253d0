#pragma once

#include "platform/foundation/Instant.h"
#include "platform/store/StoreValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra {

// The key under which each record of an aggregated list carries its day key.
inline constexpr std::string_view kDayKey = "ddmm";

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

namespace Utils {

// The daily aggregate of `dateString` over records that carry day keys.
DailyAggregate getAvgValueFromArray(const StoreValue::List& keyedRecords, std::string_view dateString);

// One heart-rate and one SpO2 point per day with records, walking day by
// day from `daysAgo` days back (or, when negative, from the first record's
// date) to today. Each record of `records` gains its day key under "ddmm".
ChartSeries makeChartDataSets2(StoreValue::List& records, std::int32_t daysAgo);

} // namespace Utils
} // namespace lumitra
