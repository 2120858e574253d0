#pragma once

#include "platform/foundation/TimeAndPlace.h"

#include "history/MeasurementRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    // The period's whole span, from its first day's point to today's:
    // where a point of those days lies. Both 0 for a whole history without
    // records.
    double spanStart = 0;
    double spanEnd = 0;
};

// The mean, the lowest and the highest of the positive values of a period.
struct PeriodFigures {
    double mean = 0;
    double lowest = 0;
    double highest = 0;
    int count = 0; // 0: none, and the figures are 0
};
struct PeriodSummary {
    PeriodFigures hr;
    PeriodFigures spo2;
};
PeriodSummary periodSummary(const std::vector<MeasurementRecord>& records);

class DeviceCalendar;

// One heart-rate and one SpO2 point per day with records, walking day by
// day from `daysAgo` days back (or, when negative, from the first record's
// date) to today; a day's point is the mean of its positive values. The
// records are added one at a time in history order, as they are read: only
// each day's sums are kept.
class ChartAggregator {
public:
    // Days in the calendar of `at`; today is its clock's at finish().
    ChartAggregator(std::int32_t daysAgo, const platform::foundation::TimeAndPlace& at);
    ~ChartAggregator();
    ChartAggregator(const ChartAggregator&) = delete;
    ChartAggregator& operator=(const ChartAggregator&) = delete;

    void add(const MeasurementRecord& record);
    ChartSeries finish(); // once

private:
    struct Days;

    std::int32_t daysAgo_;
    platform::foundation::Clock clock_;
    std::unique_ptr<DeviceCalendar> calendar_;
    std::unique_ptr<Days> days_;
    bool first_ = false; // a record was added
    std::optional<platform::foundation::Instant> firstDate_;
};

// The same of a list.
ChartSeries chartSeries(const std::vector<MeasurementRecord>& records, std::int32_t daysAgo,
                        const platform::foundation::TimeAndPlace& at);

} // namespace lumitra::history
