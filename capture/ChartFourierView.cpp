/*
 * Collects integer samples in a bounded buffer and turns a run of such samples into the points of
 * a trace. addDataPoint() only stores and updateChart() only asks for a redraw, so a new value
 * does not repaint by itself. pulseTracePoints() stretches the span it is given between that
 * span's own lowest and highest value.
 */
#include "capture/ChartFourierView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumitra {

std::vector<TracePoint> pulseTracePoints(std::span<const int> values, double viewHeight)
{
    std::vector<TracePoint> points;
    if (values.size() < ChartFourierView::kLeastValuesDrawn)
        return points;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const int lo = *lowest;
    const float range = static_cast<float>(*highest) - static_cast<float>(lo);
    // Guards the division by range below: a flat run has no height to scale.
    if (range < 1.0f)
        return points;
    const float height = static_cast<float>(static_cast<long long>(std::trunc(viewHeight)) -
                                            ChartFourierView::kVerticalMargin);
    const float top = static_cast<float>(ChartFourierView::kVerticalMargin) / 2.0f;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float f = (static_cast<float>(values[i]) - static_cast<float>(lo)) / range;
        // The lowest value lands at height + top and the highest at top, so larger values have
        // smaller y. For 10, 20, 30 the fractions f are 0, 0.5 and 1.
        points.push_back({ChartFourierView::kHorizontalStep * static_cast<float>(i), (height + top) - height * f});
    }
    return points;
}

void ChartFourierView::addDataPoint(float value)
{
    if (data_.size() >= kCapacity)
        data_.erase(data_.begin());
    // Truncation toward zero, kept inside the integer range for odd values.
    int stored = 0;
    // Converting NaN or an out-of-range float to int is undefined, so both are settled before the
    // cast.
    if (std::isnan(value))
        stored = 0;
    else if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        stored = std::numeric_limits<int>::max();
    else if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        stored = std::numeric_limits<int>::min();
    else
        stored = static_cast<int>(value);
    data_.push_back(stored);
}

void ChartFourierView::updateChart()
{
    if (needsDisplay_)
        needsDisplay_();
}

void ChartFourierView::reset() { data_.clear(); }

int ChartFourierView::minData() const { return data_.empty() ? 0 : *std::min_element(data_.begin(), data_.end()); }
int ChartFourierView::maxData() const { return data_.empty() ? 0 : *std::max_element(data_.begin(), data_.end()); }

} // namespace lumitra
