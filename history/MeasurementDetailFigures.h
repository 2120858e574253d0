#pragma once

#include "history/MeasurementDetail.h"

#include <optional>
#include <vector>

namespace lumitra::history {

// Whether a record's detail shows SDNN and RMSSD, and if not, why.
enum class VariabilityShown {
    Shown,
    NoDetail,     // the record holds no detail (an older version's, an import)
    SlowFrames,   // its frames came slower than MeasurementDetail::kLeastVariabilityFrameRate
    FewIntervals, // the beat timer had too few clean intervals
};

VariabilityShown variabilityShown(const MeasurementDetail* detail);

// The pulse of a detail as the wave a user knows: the slow drift of the
// light (a one-second mean) taken out and turned over, so that each beat's
// rise of blood rises; scaled to 0..1 (0.5 throughout for a flat trace).
// One value per stored point.
std::vector<float> pulseWave(const MeasurementDetail& detail);

// `values` averaged into `count` even bins (fewer when there are fewer values).
std::vector<float> binned(const std::vector<float>& values, std::size_t count);

// The least and greatest heart rate over time; none without rates.
struct RateRange {
    float least = 0;
    float greatest = 0;
};
std::optional<RateRange> rateRange(const MeasurementDetail& detail);

// The mean interval between the window's beats in milliseconds; none with fewer than two beats.
std::optional<double> meanBeatInterval(const MeasurementDetail& detail);

} // namespace lumitra::history
