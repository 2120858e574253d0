#pragma once

#include "platform/foundation/TimeAndPlace.h"

#include "history/MeasurementRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::history {

class UserDefaults;

// The chart periods in segment order: last week, last month, last three
// months, the whole history.
enum class ChartPeriod { Week = 0, Month = 1, ThreeMonths = 2, All = 3 };

// The days handed to the aggregation: 7, 30, 90, or -1 for all.
int chartPeriodDays(ChartPeriod period);
// The records of the period before the time of `at` with the label (-1:
// any label), in history order. With `problem`, a history that cannot be
// read sets it.
std::vector<MeasurementRecord> recordsForChartPeriod(UserDefaults& defaults, ChartPeriod period, int label,
                                                     const platform::foundation::TimeAndPlace& at, std::string* problem = nullptr);
// "week", "month", "3months", "all".
std::optional<ChartPeriod> parseChartPeriod(std::string_view text);

// The label index of a label name, compared without case, blanks, hyphens
// and parentheses ("Sleep (After)", "sleep-after"); "any" or "none" gives
// -1; nullopt when unknown.
std::optional<int> parseLabelName(std::string_view text);

} // namespace lumitra::history
