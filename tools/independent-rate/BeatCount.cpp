/*
 * Finds beats by collecting positive local maxima, accepting them from the highest down while they
 * keep their distance, and deriving a rate from the accepted ones in time order.
 */
#include "tools/independent-rate/BeatCount.h"

#include <algorithm>
#include <cmath>

namespace lumitra::tools::independent_rate {

BeatCount countBeats(const std::vector<double>& pulse, double rate, double shortestBeatSeconds)
{
    std::vector<std::size_t> maxima;
    // The strict test on the left and the loose one on the right count a flat top once: in 0, 2,
    // 2, 1 only the first 2 passes.
    for (std::size_t i = 1; i + 1 < pulse.size(); ++i)
        if (pulse[i] > 0 && pulse[i] > pulse[i - 1] && pulse[i] >= pulse[i + 1])
            maxima.push_back(i);
    // Highest first; each keeps its place unless a higher one is too near.
    std::vector<std::size_t> byHeight = maxima;
    std::sort(byHeight.begin(), byHeight.end(), [&](std::size_t a, std::size_t b) { return pulse[a] > pulse[b]; });
    const auto shortest = static_cast<std::ptrdiff_t>(std::ceil(shortestBeatSeconds * rate));
    std::vector<std::size_t> kept;
    for (const std::size_t candidate : byHeight) {
        const bool tooNear = std::any_of(kept.begin(), kept.end(), [&](std::size_t beat) {
            return std::abs(static_cast<std::ptrdiff_t>(beat) - static_cast<std::ptrdiff_t>(candidate)) < shortest;
        });
        if (!tooNear)
            kept.push_back(candidate);
    }
    // Acceptance went by height; the first and last beat below must be those in time.
    std::sort(kept.begin(), kept.end());
    BeatCount count;
    for (const std::size_t beat : kept)
        count.beatSeconds.push_back(static_cast<double>(beat) / rate);
    // Beats at 0.5, 1.5 and 2.5 s span two intervals: 60 * 2 / 2 = 60.
    if (count.beatSeconds.size() >= 3)
        count.rate = 60.0 * static_cast<double>(count.beatSeconds.size() - 1) /
                     (count.beatSeconds.back() - count.beatSeconds.front());
    return count;
}

} // namespace lumitra::tools::independent_rate
