/*
 * Reduces per-second reference readings to one figure for a span of seconds. What counts as a
 * reading is decided in isReading alone, so the has-checks and the median agree about gaps.
 */
#include "evaluation/ReferenceSeries.h"

#include <algorithm>
#include <cmath>

namespace lumitra::evaluation {
namespace {

bool isReading(double value) { return std::isfinite(value) && value > 0; }

bool anyReading(const std::vector<double>& readings) { return std::any_of(readings.begin(), readings.end(), isReading); }

} // namespace

bool ReferenceSeries::hasHeartrate() const { return anyReading(heartrate); }
bool ReferenceSeries::hasSpo2() const { return anyReading(spo2); }

std::optional<double> referenceMedian(const std::vector<double>& readings, double fromSeconds, double toSeconds)
{
    // Negated so that a not-a-number bound gives none too, besides an empty or reversed span.
    if (!(toSeconds > fromSeconds))
        return std::nullopt;
    // Widened to whole seconds and clipped to the series: 2.5 to 4.2 takes seconds 2, 3 and 4.
    const double first = std::max(0.0, std::floor(fromSeconds));
    const double last = std::min(static_cast<double>(readings.size()), std::ceil(toSeconds));
    std::vector<double> used;
    for (double second = first; second < last; second += 1.0) {
        const double value = readings[static_cast<std::size_t>(second)];
        if (isReading(value))
            used.push_back(value);
    }
    if (used.empty())
        return std::nullopt;
    std::sort(used.begin(), used.end());
    const std::size_t middle = used.size() / 2;
    return used.size() % 2 == 1 ? used[middle] : (used[middle - 1] + used[middle]) / 2.0;
}

std::vector<double> readingsFrom(const std::vector<double>& readings, int offsetSeconds)
{
    if (offsetSeconds <= 0)
        return readings;
    // Must come before the copy below, whose start would otherwise lie beyond the end.
    if (static_cast<std::size_t>(offsetSeconds) >= readings.size())
        return {};
    return std::vector<double>(readings.begin() + offsetSeconds, readings.end());
}

} // namespace lumitra::evaluation
