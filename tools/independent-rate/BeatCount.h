#pragma once

#include <optional>
#include <vector>

namespace lumitra::tools::independent_rate {

// The beats of a band-passed pulse: its highest local maxima above zero, no
// two closer than `shortestBeatSeconds` (a higher one keeps its place). The
// rate is the beats counted over the time from the first to the last, in
// beats a minute; none with fewer than three.
struct BeatCount {
    std::vector<double> beatSeconds;
    std::optional<double> rate;
};

BeatCount countBeats(const std::vector<double>& pulse, double rate, double shortestBeatSeconds);

} // namespace lumitra::tools::independent_rate
