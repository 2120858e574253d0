/*
 * Keeps two verdicts on the newest frames, one on the light and one on the pulse, and merges them
 * into one answer. The pulse verdict comes from a tracker with a shortened window, whose estimate
 * is dropped. A light problem hides the pulse verdict without erasing it.
 */
#include "processing/LensCheck.h"

#include "processing/LensLight.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace lumitra::processing {
namespace {

PulseRateSettings shortWindow(PulseRateSettings settings)
{
    settings.windowFrames = LensCheck::kPulseWindowFrames;
    settings.minimumFrames = LensCheck::kPulseFirstFrames;
    settings.firstEstimateFrames = 0;
    // The tracker then never establishes a rate that later windows would have to match.
    settings.followsTrack = false;
    return settings;
}

double meanOfNewest(std::span<const float> trace, std::size_t count)
{
    // Needs count between 1 and the trace's length; update() calls it with at least 8 frames.
    const auto newest = trace.last(count);
    return std::accumulate(newest.begin(), newest.end(), 0.0) / static_cast<double>(count);
}

} // namespace

LensCheck::LensCheck(PulseRateSettings heartrate) : pulse_(shortWindow(heartrate)) {}

void LensCheck::reset()
{
    pulse_.reset();
    light_ = PulseCheck::Collecting;
    pulseCheck_ = PulseCheck::Collecting;
}

PulseCheck LensCheck::update(std::span<const float> red, std::span<const float> green, std::span<const float> blue)
{
    const std::size_t n = std::min({red.size(), green.size(), blue.size()});
    if (n >= static_cast<std::size_t>(kFirstLightFrames)) {
        // With 8 to 14 frames the mean covers them all, from 15 on the newest 15.
        const std::size_t count = std::min<std::size_t>(n, kLightFrames);
        const std::array<double, 3> means{meanOfNewest(red.first(n), count), meanOfNewest(green.first(n), count),
                                          meanOfNewest(blue.first(n), count)};
        light_ = lensLightProblem(means).value_or(PulseCheck::Pulse);
    }
    // Runs at 60, 65, 70 frames and so on; in between, pulseCheck_ keeps its last value.
    if (n >= static_cast<std::size_t>(kPulseFirstFrames) && n % kPulseEveryFrames == 0) {
        pulse_.update(red.first(n), green.first(n), blue.first(n));
        pulseCheck_ = pulse_.check();
    }
    return check();
}

PulseCheck LensCheck::check() const
{
    // In good light, frames 8 to 59 still give Collecting, through pulseCheck_.
    if (light_ == PulseCheck::Collecting || light_ == PulseCheck::Pulse)
        return light_ == PulseCheck::Collecting ? PulseCheck::Collecting : pulseCheck_;
    return light_;
}

} // namespace lumitra::processing
