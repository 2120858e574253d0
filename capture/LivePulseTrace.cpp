/*
 * Keeps a sliding window of pulse levels and turns it into polylines scaled to a view. Each sample
 * goes into two parallel vectors, the truncated integers and the unrounded floats, which grow,
 * shrink and clear together, so index i means the same sample in both. The two free functions hold
 * no state and work on whichever span they are given. Storing a sample does not redraw;
 * updateChart() has to be called for that.
 */
#include "capture/LivePulseTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumitra::capture {

std::vector<TracePoint> pulseTracePoints(std::span<const int> values, double viewHeight)
{
    std::vector<TracePoint> points;
    if (values.size() < LivePulseTrace::kLeastValuesDrawn)
        return points;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const int lo = *lowest;
    // The extremes become floats before the subtraction, since the int difference could overflow.
    // Unequal integers too large for a float to tell apart, such as 16777216 and 16777217, give 0
    // here and count as flat, so the division below never meets a zero range.
    const float range = static_cast<float>(*highest) - static_cast<float>(lo);
    if (range < 1.0f)
        return points;
    // With a view height of 110.9 the height is 110 - 10 = 100 and top is 5, so the least value
    // lands at y = 105 and the greatest at y = 5.
    const float height = static_cast<float>(static_cast<long long>(std::trunc(viewHeight)) -
                                            LivePulseTrace::kVerticalMargin);
    const float top = static_cast<float>(LivePulseTrace::kVerticalMargin) / 2.0f;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float f = (static_cast<float>(values[i]) - static_cast<float>(lo)) / range;
        points.push_back({LivePulseTrace::kHorizontalStep * static_cast<float>(i), (height + top) - height * f});
    }
    return points;
}

std::vector<TracePoint> pulseWavePoints(std::span<const float> levels, double viewHeight)
{
    std::vector<TracePoint> points;
    const std::size_t n = levels.size();
    if (n < LivePulseTrace::kLeastValuesDrawn)
        return points;
    constexpr std::size_t kBaselineHalf = 7; // 15 frames: one second at 15 a second
    std::vector<double> wave(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The window is clipped at both ends rather than padded: i = 0 averages the 8 values 0 to
        // 7, i = 7 the full 15. The test comes before the subtraction because an unsigned index
        // would wrap below zero.
        const std::size_t from = i >= kBaselineHalf ? i - kBaselineHalf : 0;
        const std::size_t to = std::min(n, i + kBaselineHalf + 1);
        double sum = 0.0;
        for (std::size_t k = from; k < to; ++k)
            sum += static_cast<double>(levels[k]);
        // Mean minus level, not the reverse, turns the wave over: a level of 98 around a mean of
        // 100 gives +2.
        wave[i] = sum / static_cast<double>(to - from) - static_cast<double>(levels[i]);
    }
    std::vector<double> smooth(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = i > 0 ? i - 1 : 0;
        const std::size_t to = std::min(n, i + 2);
        double sum = 0.0;
        for (std::size_t k = from; k < to; ++k)
            sum += wave[k];
        smooth[i] = sum / static_cast<double>(to - from);
    }
    const auto [lowest, highest] = std::minmax_element(smooth.begin(), smooth.end());
    const double range = *highest - *lowest;
    // Written as a negation so that a NaN range also counts as flat.
    if (!(range > 1e-4))
        return points;
    const double margin = LivePulseTrace::kVerticalMargin;
    const double height = std::max(0.0, std::trunc(viewHeight) - margin);
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double f = (smooth[i] - *lowest) / range;
        points.push_back({LivePulseTrace::kHorizontalStep * static_cast<float>(i),
                          static_cast<float>(margin / 2.0 + height * (1.0 - f))});
    }
    return points;
}

void LivePulseTrace::addDataPoint(float value)
{
    // Both vectors lose their front together; erasing from one alone would shift the samples
    // against each other.
    if (data_.size() >= kCapacity) {
        data_.erase(data_.begin());
        levels_.erase(levels_.begin());
    }
    // An infinite value is kept as 0 here but as an integer limit in data_.
    levels_.push_back(std::isfinite(value) ? value : 0.0f);
    // Truncation toward zero, kept inside the integer range for odd values.
    int stored = 0;
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. The
    // upper test needs >= because the int maximum rounds up to 2147483648 as a float, one more
    // than an int holds.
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

void LivePulseTrace::updateChart()
{
    // Calling an empty std::function would throw, so without a handler this does nothing.
    if (needsDisplay_)
        needsDisplay_();
}

void LivePulseTrace::reset()
{
    data_.clear();
    levels_.clear();
}

int LivePulseTrace::minData() const { return data_.empty() ? 0 : *std::min_element(data_.begin(), data_.end()); }
int LivePulseTrace::maxData() const { return data_.empty() ? 0 : *std::max_element(data_.begin(), data_.end()); }

} // namespace lumitra::capture
