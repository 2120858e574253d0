/*
 * Sorts out implausible beat intervals and computes two spread figures from the rest. A first pass
 * marks each interval as clean or not, a second gathers sums over the clean ones, and a third adds
 * up deviations once the mean is known. Beat times take the same path after being turned into
 * intervals in milliseconds.
 */
#include "processing/BeatIntervals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumitra {
namespace {

constexpr double kShortestMs = 300.0;
constexpr double kLongestMs = 2000.0;
constexpr double kNeighbourTolerance = 0.2;
constexpr std::size_t kNeighbours = 2;

} // namespace

std::optional<HeartRateVariability> variabilityOfIntervals(std::span<const double> intervalsMs, int minimumIntervals)
{
    const std::size_t n = intervalsMs.size();
    std::vector<bool> clean(n, false);
    std::vector<double> around;
    for (std::size_t i = 0; i < n; ++i) {
        const double interval = intervalsMs[i];
        // Written as a negated range test so that a not-a-number interval is rejected too.
        if (!(interval >= kShortestMs && interval <= kLongestMs))
            continue;
        around.clear();
        // Neighbours need only lie in the range, not be clean, so the outcome does not depend on
        // the order of marking. The conditional start keeps the unsigned index from wrapping below
        // 0.
        for (std::size_t j = i >= kNeighbours ? i - kNeighbours : 0; j <= std::min(n - 1, i + kNeighbours); ++j)
            if (j != i && intervalsMs[j] >= kShortestMs && intervalsMs[j] <= kLongestMs)
                around.push_back(intervalsMs[j]);
        // An interval without a usable neighbour is judged by its range alone. Otherwise, 1000 ms
        // among 790, 800, 800 and 810 is 200 off the median of 800, more than the 160 allowed, and
        // is rejected.
        if (!around.empty()) {
            std::sort(around.begin(), around.end());
            const std::size_t middle = around.size() / 2;
            const double median = around.size() % 2 ? around[middle] : 0.5 * (around[middle - 1] + around[middle]);
            if (std::fabs(interval - median) > kNeighbourTolerance * median)
                continue;
        }
        clean[i] = true;
    }

    HeartRateVariability result;
    double sum = 0.0, squares = 0.0, successive = 0.0;
    int pairs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!clean[i]) {
            ++result.rejected;
            continue;
        }
        ++result.intervals;
        sum += intervalsMs[i];
        // A rejected interval breaks the chain: no difference is taken across it.
        if (i > 0 && clean[i - 1]) {
            const double difference = intervalsMs[i] - intervalsMs[i - 1];
            successive += difference * difference;
            ++pairs;
        }
    }
    // At least two intervals and one pair keep both divisors below from being zero.
    if (result.intervals < std::max(2, minimumIntervals) || pairs == 0)
        return std::nullopt;
    const double mean = sum / result.intervals;
    for (std::size_t i = 0; i < n; ++i)
        if (clean[i])
            squares += (intervalsMs[i] - mean) * (intervalsMs[i] - mean);
    result.sdnnMs = std::sqrt(squares / (result.intervals - 1));
    result.rmssdMs = std::sqrt(successive / pairs);
    return result;
}

std::optional<HeartRateVariability> variabilityOfBeats(std::span<const double> beatSeconds, int minimumIntervals)
{
    std::vector<double> intervals;
    // Fewer than two beats leave the list empty, which ends in no result.
    for (std::size_t i = 1; i < beatSeconds.size(); ++i)
        intervals.push_back((beatSeconds[i] - beatSeconds[i - 1]) * 1000.0);
    return variabilityOfIntervals(intervals, minimumIntervals);
}

} // namespace lumitra
