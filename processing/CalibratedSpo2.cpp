/*
 * Turns the newest window of three colour traces into an oxygen saturation, or 0 when a check
 * fails. estimate() picks red and a second colour, checks their light, filters both into red_ and
 * other_, and compares the swings only once the pulses look alike and repeat. The measuring
 * helpers read those filtered buffers, so filterBoth() has to run first. The stored ratio and its
 * colour change only with a value, while the light verdict changes with every full window.
 */
#include "processing/CalibratedSpo2.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lumitra::processing {
namespace {

constexpr double kAbsentLevel = 2.0;
constexpr float kSaturated = 254.5f;
// A colour must repeat itself at a heart-rate lag at least this well, however
// little the row asks of the colours' likeness: no value without a pulse,
// even before the heart-rate side can tell.
constexpr double kPulseRepeats = 0.5;

double meanOf(std::span<const float> values)
{
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Neither dark nor clipped in more than half of the window.
bool usable(std::span<const float> trace, double mean)
{
    // The count is doubled rather than the size halved, so odd sizes are not rounded: of 90
    // frames, 45 clipped ones pass and 46 fail.
    const auto saturated = std::count_if(trace.begin(), trace.end(), [](float v) { return v >= kSaturated; });
    return mean >= kAbsentLevel && 2 * static_cast<std::size_t>(saturated) <= trace.size();
}

// b is read lag frames later than a. No mean is subtracted, so both traces must already be centred
// on 0. The norm covers only the overlapping frames, which keeps the result within -1 and 1 at
// every lag; a flat trace gives 0.
double correlation(std::span<const double> a, std::span<const double> b, std::size_t lag)
{
    double cross = 0.0, left = 0.0, right = 0.0;
    for (std::size_t i = 0; i + lag < a.size() && i + lag < b.size(); ++i) {
        cross += a[i] * b[i + lag];
        left += a[i] * a[i];
        right += b[i + lag] * b[i + lag];
    }
    const double norm = std::sqrt(left * right);
    return norm > 0.0 ? cross / norm : 0.0;
}

} // namespace

CalibratedSpo2::CalibratedSpo2(CalibratedSpo2Settings settings)
    : settings_(settings), filter_(0.6, std::min(3.6, settings.framesPerSecond * 0.45), settings.framesPerSecond)
{
    // Clamped before the casts to size_t below and in estimate(), where a negative count would
    // become a huge one.
    settings_.windowFrames = std::clamp(settings_.windowFrames, 16, 1024);
    red_.reserve(static_cast<std::size_t>(settings_.windowFrames));
    other_.reserve(static_cast<std::size_t>(settings_.windowFrames));
}

std::size_t CalibratedSpo2::edgeFrames() const
{
    // The first and last half second carry the filter's start.
    return static_cast<std::size_t>(settings_.framesPerSecond / 2.0);
}

void CalibratedSpo2::filterBoth(std::span<const float> red, double redMean, std::span<const float> other,
                                double otherMean)
{
    const auto centre = [](std::span<const float> trace, double mean, std::vector<double>& out) {
        out.assign(trace.begin(), trace.end());
        for (double& value : out)
            value -= mean;
    };
    centre(red, redMean, red_);
    centre(other, otherMean, other_);
    // The spans are taken after both assignments, since assign() may move a vector's storage.
    const std::span<double> both[] = {red_, other_};
    filter_.filterTogether(both);
}

// The root mean square of the frames between the two edges, over the mean of the raw trace. The
// caller has already refused means below kAbsentLevel, so the division is by a positive number.
double CalibratedSpo2::pulsatileShare(const std::vector<double>& filtered, double mean) const
{
    const auto edge = edgeFrames();
    double sum = 0.0;
    std::size_t count = 0;
    // Written as a sum because size() - edge would wrap for a trace shorter than the edge.
    for (std::size_t i = edge; i + edge < filtered.size(); ++i, ++count)
        sum += filtered[i] * filtered[i];
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) / mean : 0.0;
}

double CalibratedSpo2::repetition(const std::vector<double>& filtered) const
{
    double repeats = 0.0;
    // At 15 frames a second the lags run from 4 to 21 frames, about 225 down to 43 beats a minute.
    // The loop's lag + 8 bound leaves at least 9 products for each correlation.
    const auto shortest = static_cast<std::size_t>(settings_.framesPerSecond / 3.5);
    const auto longest = static_cast<std::size_t>(settings_.framesPerSecond / 0.7);
    for (std::size_t lag = std::max<std::size_t>(shortest, 2); lag <= longest && lag + 8 < filtered.size(); ++lag)
        repeats = std::max(repeats, correlation(filtered, filtered, lag));
    return repeats;
}

// Projects the trace onto the pulse at each small shift and keeps the largest root mean square of
// that part; noise unrelated to the pulse largely cancels in cross. With pulse 1, -1, 1, -1 and a
// trace twice as large, cross is 8, power 4 and count 4, so the spread is 8 / sqrt(16) = 2. The
// sign is dropped, so an inverted pulse counts too.
double CalibratedSpo2::spreadAlong(const std::vector<double>& filtered, const std::vector<double>& pulse) const
{
    // The colours may be a frame or two apart.
    constexpr int kLags = 2;
    // Widened by kLags so that i + lag stays inside the pulse at both ends.
    const std::size_t edge = edgeFrames() + kLags;
    const std::size_t n = std::min(filtered.size(), pulse.size());
    double best = 0.0;
    for (int lag = -kLags; lag <= kLags; ++lag) {
        double cross = 0.0, power = 0.0;
        std::size_t count = 0;
        for (std::size_t i = edge; i + edge < n; ++i, ++count) {
            const double p = pulse[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + lag)];
            cross += filtered[i] * p;
            power += p * p;
        }
        if (count > 0 && power > 0.0)
            best = std::max(best, std::fabs(cross) / std::sqrt(power * static_cast<double>(count)));
    }
    return best;
}

float CalibratedSpo2::estimate(std::span<const float> red, std::span<const float> green, std::span<const float> blue)
{
    // Cutting all three at the shortest length keeps the windows on the same frame numbers.
    const std::size_t n = std::min({red.size(), green.size(), blue.size()});
    const auto window = static_cast<std::size_t>(settings_.windowFrames);
    if (n < window)
        return 0.0f;
    const auto newest = [&](std::span<const float> trace) { return trace.subspan(n - window, window); };
    const auto reds = newest(red);
    const double greenMean = meanOf(newest(green));
    // Blue is read only when green is dark: a green mean of 2 or more is used even if blue is
    // brighter.
    const bool overBlue = greenMean < kAbsentLevel;
    const auto other = overBlue ? newest(blue) : newest(green);
    const double redMean = meanOf(reds);
    const double otherMean = overBlue ? meanOf(other) : greenMean;
    lightUsable_ = usable(reds, redMean) && usable(other, otherMean);
    if (!lightUsable_)
        return 0.0f;
    filterBoth(reds, redMean, other, otherMean);
    double redShare = pulsatileShare(red_, redMean);
    double otherShare = pulsatileShare(other_, otherMean);
    // Negated comparisons also turn away a NaN, which a plain <= 0 would let through.
    if (!(redShare > 0.0) || !(otherShare > 0.0))
        return 0.0f;

    // The same pulse in both colours, within a frame or two of each other,
    // and a pulse that repeats: no value without a heartbeat behind it.
    double alike = 0.0;
    // Each lag is tried with either colour leading, and the sign is ignored, so pulses of opposite
    // direction still count as alike.
    for (std::size_t lag = 0; lag <= 2; ++lag)
        alike = std::max({alike, std::fabs(correlation(red_, other_, lag)), std::fabs(correlation(other_, red_, lag))});
    if (alike < settings_.minimumCorrelation)
        return 0.0f;
    if (settings_.redSwing == RedSwing::Spread) {
        if (repetition(red_) < std::max(settings_.minimumCorrelation, kPulseRepeats))
            return 0.0f;
    } else {
        // Both swings are measured along the clearer pulse, so that the
        // noise of the other colour is not counted as its swing.
        const double redRepeats = repetition(red_);
        const double otherRepeats = repetition(other_);
        if (std::max(redRepeats, otherRepeats) < kPulseRepeats)
            return 0.0f;
        // A tie goes to red. The shares from pulsatileShare() are replaced here, both measured
        // against this one pulse.
        const auto& pulse = redRepeats >= otherRepeats ? red_ : other_;
        redShare = spreadAlong(red_, pulse) / redMean;
        otherShare = spreadAlong(other_, pulse) / otherMean;
        if (!(otherShare > 0.0))
            return 0.0f;
    }

    // With shares of 0.01 for red and 0.02 for the other colour the ratio is 0.5, and the default
    // line gives 100 - 5 x 0.5 = 97.5. The ratio is kept unclipped even where the saturation is
    // clipped below.
    ratio_ = redShare / otherShare;
    overBlue_ = overBlue;
    const double spo2 = overBlue ? settings_.blueCalibrationA - settings_.blueCalibrationB * ratio_
                                 : settings_.calibrationA - settings_.calibrationB * ratio_;
    return static_cast<float>(std::clamp(spo2, settings_.lowest, settings_.highest));
}

} // namespace lumitra::processing
