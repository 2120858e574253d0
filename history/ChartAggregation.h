#pragma once

#include "history/MeasurementRecord.h"

#include <cstdint>
#include <vector>

namespace lumitra::history {

// One point of a chart series: x in seconds since 1970, y the daily mean.
struct ChartDataEntry {
    double x = 0;
    double y = 0;
    bool operator==(const ChartDataEntry&) const = default;
};

struct ChartSeries {
    std::vector<ChartDataEntry> hr;
    std::vector<ChartDataEntry> spo2;
    double minTimestamp = 0; // now when there is no point
    double maxTimestamp = 0; // 0 when there is no point
};

// One heart-rate and one SpO2 point per day with records, walking day by
// day from `daysAgo` days back (or, when negative, from the first record's
// date) to today; a day's point is the mean of its positive values.
ChartSeries chartSeries(const std::vector<MeasurementRecord>& records, std::int32_t daysAgo);

} // namespace lumitra::history
