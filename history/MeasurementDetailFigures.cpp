/*
 * Turns a stored measurement detail into figures to show: a scaled wave, averaged bins, a rate
 * range and a mean beat interval. The functions don't call each other and leave the detail
 * unchanged; binned takes any list of values, a wave from pulseWave included. Too little data
 * gives a flat wave or nullopt, not a failure.
 */
#include "history/MeasurementDetailFigures.h"

#include <algorithm>
#include <cmath>

namespace lumitra::history {

// Slow frames are reported even when the detail has variability figures, so FewIntervals is given
// only when the frame rate was not too low.
VariabilityShown variabilityShown(const MeasurementDetail* detail)
{
    if (!detail)
        return VariabilityShown::NoDetail;
    if (detail->frameRate < MeasurementDetail::kLeastVariabilityFrameRate)
        return VariabilityShown::SlowFrames;
    return detail->variability() ? VariabilityShown::Shown : VariabilityShown::FewIntervals;
}

std::vector<float> pulseWave(const MeasurementDetail& detail)
{
    const auto& pulse = detail.pulse;
    const std::size_t n = pulse.size();
    std::vector<float> wave(n, 0.5f);
    if (n < 2 || detail.pulseSeconds <= 0)
        return wave;
    // Points in one second, each side of a point half of it.
    const double perSecond = static_cast<double>(n) / detail.pulseSeconds;
    // 300 points over 10 s give 30 a second and a half of 15, so a mean covers up to 31 points.
    // The least half of 1 matters for sparse points: a window of the point alone would make every
    // difference 0.
    const auto half = static_cast<std::ptrdiff_t>(std::max(1.0, std::round(perSecond / 2)));
    std::vector<double> turned(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The subtraction is signed, so near the start it goes below 0 and is cut there instead of
        // wrapping; with a half of 15, point 0 averages points 0 to 15.
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - half));
        const std::size_t to = std::min(n, i + static_cast<std::size_t>(half) + 1);
        double sum = 0;
        for (std::size_t j = from; j < to; ++j)
            sum += static_cast<double>(pulse[j]);
        turned[i] = sum / static_cast<double>(to - from) - static_cast<double>(pulse[i]);
    }
    const auto [least, greatest] = std::minmax_element(turned.begin(), turned.end());
    const double span = *greatest - *least;
    // Written as a negation so that a NaN span also gives the flat wave.
    if (!(span > 0) || !std::isfinite(span))
        return wave;
    for (std::size_t i = 0; i < n; ++i)
        wave[i] = static_cast<float>((turned[i] - *least) / span);
    return wave;
}

std::vector<float> binned(const std::vector<float>& values, std::size_t count)
{
    if (values.size() <= count || count == 0)
        return values;
    std::vector<float> bins;
    bins.reserve(count);
    for (std::size_t bin = 0; bin < count; ++bin) {
        // Integer borders spread the remainder: 10 values in 4 bins split at 0, 2, 5, 7 and 10, so
        // no value is left out or counted twice.
        const std::size_t from = bin * values.size() / count;
        const std::size_t to = std::max(from + 1, (bin + 1) * values.size() / count);
        double sum = 0;
        for (std::size_t i = from; i < to; ++i)
            sum += static_cast<double>(values[i]);
        bins.push_back(static_cast<float>(sum / static_cast<double>(to - from)));
    }
    return bins;
}

std::optional<RateRange> rateRange(const MeasurementDetail& detail)
{
    if (detail.heartrates.empty())
        return std::nullopt;
    // Starts from a real point, since the struct's own zeros would hold the least rate at 0.
    RateRange range{detail.heartrates.front().bpm, detail.heartrates.front().bpm};
    for (const auto& point : detail.heartrates) {
        range.least = std::min(range.least, point.bpm);
        range.greatest = std::max(range.greatest, point.bpm);
    }
    return range;
}

std::optional<double> meanBeatInterval(const MeasurementDetail& detail)
{
    if (detail.beats.size() < 2)
        return std::nullopt;
    // The single intervals add up to last minus first, which needs beats in time order: 0.5, 1.3
    // and 2.1 s give 1600 / 2 = 800 ms.
    return 1000.0 * static_cast<double>(detail.beats.back() - detail.beats.front()) /
           static_cast<double>(detail.beats.size() - 1);
}

} // namespace lumitra::history
