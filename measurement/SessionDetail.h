#pragma once

#include "processing/BeatTimer.h"
#include "processing/QualityGrade.h"

#include <vector>

namespace lumitra::measurement {

// What a finished measurement hands over for its detail view, beside its
// values: the pulse of the final heart-rate window, the beats in it, the
// accepted heart rates over time and the beat-to-beat variability.
struct SessionDetail {
    struct Rate {
        double seconds = 0; // from the first frame measured
        float bpm = 0;
    };
    double frameRate = 0;       // frames a second the beat timer read over the measurement; 0: unknown
    std::vector<float> pulse;   // the final window's pulse, evenly spaced, at most kPulsePoints
    double pulseSeconds = 0;    // that window's length
    std::vector<double> beats;  // seconds from the window's start
    std::vector<Rate> heartrates;
    processing::HeartrateVariability variability; // over every frame measured
    std::vector<processing::QualityConcern> concerns; // what kept the result's grade from good

    // Enough to draw the pulse, small enough to keep with every record.
    static constexpr std::size_t kPulsePoints = 128;
};

} // namespace lumitra::measurement
