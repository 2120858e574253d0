#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lumitra::processing {

// One spectrum point: a bin and its value.
struct FFTValue {
    std::int64_t index = 0;
    float value = 0.0f;
};

// What one heart-rate estimate returns and what the sample buffers keep of
// every accepted one.
struct HeartrateEstimate {
    std::int64_t index = 0;   // bin of the spectrum peak
    float heartrate = 0.0f;   // beats per minute of that bin
    float min = 10000.0f;     // least value among bins above the low cut
    float max = 0.0f;         // greatest value among bins above the low cut
    float diffPercent = 0.0f; // fall-off at which the peak walk stopped
    std::vector<FFTValue> values; // 205 points from the bin after the low cut
    // Whether every beat of the window was there to count, at this rate;
    // none from an estimator that does not count them.
    std::optional<bool> beatsCounted;
    // The newest frames it read: fewer than the window after a restart (the
    // finger moved). 0: the whole window, as an estimator that does not say.
    int framesRead = 0;
};

} // namespace lumitra::processing
