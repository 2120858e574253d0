#pragma once

#include <span>

namespace lumitra::processing {

// What a window's beats say about its rate without the spectrum: the
// intervals counted over the time they span. A breath that swings the beat
// rate (sinus arrhythmia) moves the spectrum's peak to a sideband, but every
// beat is still there to count.
struct BeatCount {
    double bpm = 0.0;      // 0 for fewer than kFewestBeats beats
    bool complete = false; // every interval near the median one: no beat missed, none doubled
};

inline constexpr std::size_t kFewestBeats = 5;

// beatFrames: the beats' times in frames, in order.
BeatCount countBeats(std::span<const double> beatFrames, double framesPerSecond);

} // namespace lumitra::processing
