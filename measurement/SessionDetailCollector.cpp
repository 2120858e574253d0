/*
 * Collects frame times and accepted heart rates during a measurement and turns them into a
 * SessionDetail at the end. Every frame goes to the beat timer, but only delivered ones enter the
 * time list, whose positions are what the accepted frame counters refer to. finish() lines the
 * stored pulse up with the end of that list, so pulse values, rates and beats share one time base.
 * It is const and leaves the collected data as it was until reset().
 */
#include "measurement/SessionDetailCollector.h"

#include <algorithm>
#include <cmath>

namespace lumitra::measurement {
namespace {

// A delivered frame stands for its slot of the 15 a second measured.
constexpr double kFrameSeconds = 1.0 / 15.0;

// The newest whole groups of `values`, each group's mean one point: at most
// `points` of them, evenly spaced.
std::vector<float> downsampled(std::span<const float> values, std::size_t points, std::size_t& used)
{
    // Rounded up so that the points never exceed the limit: 301 values for 128 points give groups
    // of 3, hence 100 means from the newest 300 values, and the oldest value is left out.
    const std::size_t group = std::max<std::size_t>(1, (values.size() + points - 1) / points);
    const std::size_t groups = values.size() / group;
    used = groups * group;
    std::vector<float> means;
    means.reserve(groups);
    const auto first = values.end() - static_cast<std::ptrdiff_t>(used);
    for (std::size_t i = 0; i < groups; ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < group; ++j)
            sum += static_cast<double>(first[static_cast<std::ptrdiff_t>(i * group + j)]);
        means.push_back(static_cast<float>(sum / static_cast<double>(group)));
    }
    return means;
}

} // namespace

void SessionDetailCollector::reset()
{
    beatTimer_.reset();
    deliveredSeconds_.clear();
    accepted_.clear();
}

void SessionDetailCollector::addFrame(double seconds, const capture::FrameLevels& levels, bool delivered)
{
    beatTimer_.addFrame(seconds, levels.red, levels.green, levels.blue);
    if (delivered)
        deliveredSeconds_.push_back(seconds);
}

void SessionDetailCollector::heartrateAccepted(int frame, float bpm) { accepted_.push_back({frame, bpm}); }

SessionDetail SessionDetailCollector::finish(std::span<const float> pulse, int windowFrames) const
{
    SessionDetail detail;
    const std::size_t delivered = deliveredSeconds_.size();
    // Without this the subtraction below would wrap around; the detail stays empty, its frame rate
    // 0.
    if (pulse.empty() || pulse.size() > delivered)
        return detail;
    // pulse[0] is the first frame measured, after the countdown.
    const std::size_t firstStored = delivered - pulse.size();
    const double from = deliveredSeconds_[firstStored];
    // The last frame's slot is included, so a beat within it still counts.
    const double to = deliveredSeconds_.back() + kFrameSeconds;

    const processing::TimedBeats timed = beatTimer_.timeBeats(from, to);
    const std::vector<double>& beats = timed.seconds;
    detail.variability = timed.variability;
    detail.frameRate = timed.variability.framesPerSecond.value_or(0.0);

    for (const Accepted& accepted : accepted_) {
        const auto index = static_cast<std::size_t>(accepted.frame - 1);
        // Rates accepted before the first stored pulse value are skipped, as their time would be
        // negative.
        if (accepted.frame >= 1 && index < delivered && index >= firstStored)
            detail.heartrates.push_back({deliveredSeconds_[index] - from, accepted.bpm});
    }
    if (accepted_.empty())
        return detail;

    // The newest accepted estimate's window: its frames up to the one it was made on.
    const auto window = static_cast<std::size_t>(std::max(1, windowFrames));
    const std::size_t last = std::min(delivered, static_cast<std::size_t>(std::max(0, accepted_.back().frame)));
    // With 500 delivered, 450 stored, a window of 300 and the newest rate at frame 480,
    // firstStored is 50, last 480 and first 180, so 300 values are taken from pulse[130].
    const std::size_t first = std::max(firstStored, last > window ? last - window : 0);
    if (first >= last)
        return detail;
    std::size_t used = 0;
    detail.pulse = downsampled(pulse.subspan(first - firstStored, last - first), SessionDetail::kPulsePoints, used);
    // Starts at the first value actually averaged, so beat times match the drawn points.
    const double windowFrom = deliveredSeconds_[last - used], windowTo = deliveredSeconds_[last - 1] + kFrameSeconds;
    detail.pulseSeconds = windowTo - windowFrom;
    for (const double beat : beats)
        if (beat >= windowFrom && beat < windowTo)
            detail.beats.push_back(beat - windowFrom);
    return detail;
}

} // namespace lumitra::measurement
