#include "processing/BeatCount.h"

#include <algorithm>
#include <vector>

namespace lumitra::processing {
namespace {

// A missed beat makes an interval twice the median, a doubled one (a notch
// counted) half of it; a breath swings them by a quarter or so.
constexpr double kShortestInterval = 0.65;
constexpr double kLongestInterval = 1.5;

} // namespace

BeatCount countBeats(std::span<const double> beatFrames, double framesPerSecond)
{
    BeatCount count;
    if (beatFrames.size() < kFewestBeats || !(beatFrames.back() > beatFrames.front()))
        return count;
    const auto intervals = static_cast<double>(beatFrames.size() - 1);
    count.bpm = 60.0 * framesPerSecond * intervals / (beatFrames.back() - beatFrames.front());
    std::vector<double> lengths(beatFrames.size() - 1);
    for (std::size_t i = 1; i < beatFrames.size(); ++i)
        lengths[i - 1] = beatFrames[i] - beatFrames[i - 1];
    std::vector<double> sorted = lengths;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    count.complete = std::all_of(lengths.begin(), lengths.end(), [&](double length) {
        return length >= kShortestInterval * median && length <= kLongestInterval * median;
    });
    return count;
}

} // namespace lumitra::processing
