#pragma once

#include <optional>
#include <span>

namespace lumitra {

// Beat-to-beat variability over a stretch of beats.
struct HeartRateVariability {
    double sdnnMs = 0.0;  // standard deviation of the clean intervals
    double rmssdMs = 0.0; // root mean square of the differences of clean neighbours
    int intervals = 0;    // clean intervals used
    int rejected = 0;     // intervals left out as artefacts
};

// Intervals outside 300-2000 ms (200-30 bpm), or more than 20 % off the
// median of their neighbours (two each side), are artefacts: a missed or an
// extra beat. None when fewer than `minimumIntervals` clean ones remain.
std::optional<HeartRateVariability> variabilityOfIntervals(std::span<const double> intervalsMs,
                                                           int minimumIntervals = 10);
// The same from beat times in seconds, oldest first.
std::optional<HeartRateVariability> variabilityOfBeats(std::span<const double> beatSeconds,
                                                       int minimumIntervals = 10);

} // namespace lumitra
