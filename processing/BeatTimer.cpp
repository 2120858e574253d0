/*
 * Finds heart beats in the colour traces of camera frames and judges how far their intervals can
 * be relied on. addFrame() collects times and colours; a query cuts out a time window,
 * gridPulses() resamples and filters it on an even grid, and channelBeats() places a beat at the
 * steepest point of each upstroke. judged() then checks the intervals against gaps between frames,
 * and beats() uses that verdict to choose the colour. timeBeats() adds frame rate, jitter and a
 * grade. The queries rely on seconds_ rising strictly and on the colour arrays matching it in
 * length.
 */
#include "processing/BeatTimer.h"

#include "processing/ButterworthSection.h"
#include "processing/LagProducts.h"
#include "processing/SteadyFrameClock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

namespace lumitra::processing {
namespace {

constexpr double kPeriodLikeness = 0.8; // of the best lag's likeness

// Takes a copy because nth_element reorders it, and needs at least one value. An even count gives
// the mean of the middle two: for 4, 1, 3, 2 the upper one is 3, the largest before it 2, the
// result 2.5.
double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The pulse's period in grid steps: the shortest lag within the rate bounds
// at which the trace is nearly as alike itself as at its best lag. The best
// lag alone may be two or three beats long.
double periodSteps(const std::vector<double>& x, double shortest, double longest)
{
    const auto first = static_cast<std::size_t>(std::max(1.0, std::floor(shortest)));
    const auto last = std::min(x.size() / 2, static_cast<std::size_t>(std::ceil(longest)));
    if (first + 2 > last)
        return 0.0;
    // Lags from first - 1 to last + 1 are filled, one more on each side than may be chosen, so
    // that the peak test below can look at both neighbours.
    std::vector<double> likeness(last + 2, 0.0);
    lagProducts(x, first - 1, std::span<double>(likeness).subspan(first - 1));
    // After the call: a sum alive across it would be kept in memory, each
    // value waiting on the store of the one before.
    double energy = 0.0;
    for (const double v : x)
        energy += v * v;
    if (energy <= 0.0)
        return 0.0;
    double best = 0.0;
    std::size_t bestLag = first;
    for (std::size_t at = first - 1; at <= last + 1; ++at) {
        // A longer lag sums fewer products, which would favour short lags. With 600 values, lag 60
        // has 540 products and is scaled by 600 / 540. As last is at most half the length, the
        // divisor stays above zero.
        likeness[at] = likeness[at] / energy * static_cast<double>(x.size()) / static_cast<double>(x.size() - at);
        if (at >= first && at <= last && likeness[at] > best) {
            best = likeness[at];
            bestLag = at;
        }
    }
    if (best <= 0.0)
        return 0.0;
    // With a likeness of 0.85 at lag 50 and the best, 0.9, at lag 100, the bar is 0.72 and lag 50
    // is returned. The best lag itself serves when no peak reaches the bar, as when the likeness
    // still rises at the end of the range.
    for (std::size_t lag = first; lag <= last; ++lag)
        if (likeness[lag] >= kPeriodLikeness * best && likeness[lag] >= likeness[lag - 1] &&
            likeness[lag] >= likeness[lag + 1])
            return static_cast<double>(lag);
    return static_cast<double>(bestLag);
}

} // namespace

void BeatTimer::reset()
{
    seconds_.clear();
    for (auto& colour : colours_)
        colour.clear();
}

void BeatTimer::addFrame(double seconds, float red, float green, float blue)
{
    // A frame with an unusable number, or no later than the last one kept, is dropped whole. This
    // keeps the times strictly rising for the binary searches and the arrays equally long.
    if (!std::isfinite(seconds) || !std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue) ||
        (!seconds_.empty() && !(seconds > seconds_.back())))
        return;
    seconds_.push_back(seconds);
    colours_[0].push_back(red);
    colours_[1].push_back(green);
    colours_[2].push_back(blue);
}

std::vector<double> BeatTimer::beats(double fromSeconds, double toSeconds, int* channel) const
{
    // The window is half open: a frame exactly at toSeconds is left out. A reversed window gives
    // an end before the beginning, which gridPulses() turns down.
    const auto begin = static_cast<std::size_t>(std::lower_bound(seconds_.begin(), seconds_.end(), fromSeconds) -
                                                seconds_.begin());
    const auto end =
        static_cast<std::size_t>(std::lower_bound(seconds_.begin(), seconds_.end(), toSeconds) - seconds_.begin());
    std::vector<double> best;
    // A colour that gives figures comes before one that does not.
    std::pair<bool, int> bestScore{false, 0};
    if (channel)
        *channel = -1;
    const std::size_t colours = settings_.everyColour ? colours_.size() : 1;
    std::array<std::vector<double>, 3> pulses;
    const auto gridStart = gridPulses(begin, end, std::span(pulses.data(), colours));
    for (std::size_t c = 0; c < colours; ++c) {
        auto found = gridStart ? channelBeats(*gridStart, pulses[c]) : std::vector<double>{};
        const auto figures = judged(found);
        // Pairs compare their first member first, so a colour with figures and 20 clean intervals
        // beats one without figures and 40. On a tie the earlier colour stays, as only a greater
        // score replaces it.
        const std::pair<bool, int> score{figures.sdnn.has_value(), figures.intervals - figures.rejected};
        if (score > bestScore && score.second > 0) {
            bestScore = score;
            best = std::move(found);
            if (channel)
                *channel = static_cast<int>(c);
        }
    }
    return best;
}

std::vector<double> BeatTimer::pulse(double fromSeconds, double toSeconds, int channel) const
{
    // Also catches the -1 that beats() reports when no colour gave a clean interval.
    if (channel < 0 || channel >= static_cast<int>(colours_.size()))
        return {};
    const auto begin = static_cast<std::size_t>(std::lower_bound(seconds_.begin(), seconds_.end(), fromSeconds) -
                                                seconds_.begin());
    const auto end =
        static_cast<std::size_t>(std::lower_bound(seconds_.begin(), seconds_.end(), toSeconds) - seconds_.begin());
    std::array<std::vector<double>, 3> pulses;
    // Channels are filled from the first on, so the wanted one is the last of channel + 1. For the
    // same window this is the trace in which beats() looked for that colour's beats.
    if (!gridPulses(begin, end, std::span(pulses.data(), static_cast<std::size_t>(channel) + 1)))
        return {};
    return std::move(pulses[static_cast<std::size_t>(channel)]);
}

// Needs at least one frame in the range, which gridPulses() has checked. Evened-out times replace
// the stamps only when they make the colour traces less rough in sum; on a tie the stamps stay.
std::vector<double> BeatTimer::frameTimes(std::size_t begin, std::size_t end) const
{
    const auto stamps = std::span(seconds_).subspan(begin, end - begin);
    // Stamps as steady as a camera's clock are taken as they are.
    const auto jitter = frameJitter(stamps.front(), std::nextafter(stamps.back(), stamps.back() + 1.0));
    if (settings_.steadyClockFrames <= 0 || !jitter || *jitter <= settings_.steadyFrameJitter)
        return {stamps.begin(), stamps.end()};
    auto steady = steadyFrameTimes(stamps, settings_.steadyClockFrames);
    double atStamps = 0.0, atSteady = 0.0;
    // Judged on the colours the beats are looked for in, so that the pulse
    // of one of them is at the times of its beats.
    const std::size_t colours = settings_.everyColour ? colours_.size() : 1;
    for (std::size_t c = 0; c < colours; ++c) {
        const auto trace = std::span(colours_[c]).subspan(begin, end - begin);
        atStamps += roughness(stamps, trace);
        atSteady += roughness(steady, trace);
    }
    if (atSteady < atStamps)
        return steady;
    return {stamps.begin(), stamps.end()};
}

std::optional<double> BeatTimer::gridPulses(std::size_t begin, std::size_t end,
                                            std::span<std::vector<double>> pulses) const
{
    if (end < begin + 3)
        return std::nullopt;
    const double fs = settings_.gridHz;
    const std::vector<double> times = frameTimes(begin, end);
    const double t0 = times.front();
    const double span = times.back() - t0;
    // A span of 10 s at 100 steps a second gives 1001 steps, both ends included.
    const auto steps = static_cast<std::size_t>(std::floor(span * fs)) + 1;
    // At least two beats at the slowest rate must fit: with a lowest rate of 40 bpm, 3 seconds.
    if (span < 2.0 * 60.0 / settings_.lowestBpm)
        return std::nullopt;

    // Blood arriving darkens the finger: the pulse is the trace upside down.
    for (auto& x : pulses)
        x.resize(steps);
    std::size_t frame = begin;
    for (std::size_t k = 0; k < steps; ++k) {
        const double t = t0 + static_cast<double>(k) / fs;
        // The frame index only moves forward, so the whole grid costs one pass over the frames. It
        // stops one short of the last frame because frame + 1 is read below.
        while (frame + 2 < end && times[frame + 1 - begin] <= t)
            ++frame;
        const double a = times[frame - begin], b = times[frame + 1 - begin];
        // Between frames at 0.00 s with 10 and 0.04 s with 14, the step at 0.01 s has share 0.25
        // and value 11, stored as -11.
        const double share = std::clamp((t - a) / (b - a), 0.0, 1.0);
        for (std::size_t c = 0; c < pulses.size(); ++c) {
            const std::vector<float>& trace = colours_[c];
            pulses[c][k] = -(trace[frame] + share * (trace[frame + 1] - trace[frame]));
        }
    }
    // Each colour both ways through the high-pass, then the low-pass; the
    // colours side by side.
    std::array<std::span<double>, 3> each;
    std::copy(pulses.begin(), pulses.end(), each.begin());
    const auto buffers = std::span(each.data(), pulses.size());
    // The pass band of 0.5 to 5 Hz is 30 to 300 beats a minute. The backward run undoes the delay
    // of the forward one; without it every beat would be timed late.
    for (const auto& section : {ButterworthSection::design(true, 0.5, fs), ButterworthSection::design(false, 5.0, fs)}) {
        section.runFromFirstValue(buffers, false);
        section.runFromFirstValue(buffers, true);
    }
    return t0;
}

std::vector<double> BeatTimer::channelBeats(double t0, const std::vector<double>& x) const
{
    const double fs = settings_.gridHz;
    const std::size_t steps = x.size();
    const double period = periodSteps(x, fs * 60.0 / settings_.highestBpm, fs * 60.0 / settings_.lowestBpm);
    if (period <= 0.0)
        return {};
    std::vector<double> slope(steps, 0.0);
    for (std::size_t k = 1; k + 1 < steps; ++k)
        slope[k] = (x[k + 1] - x[k - 1]) / 2.0;

    std::vector<std::size_t> candidates;
    // The strict test on the left and the loose one on the right give a flat top of two equal
    // slopes one candidate, not two or none.
    for (std::size_t k = 2; k + 2 < steps; ++k)
        if (slope[k] > 0.0 && slope[k] > slope[k - 1] && slope[k] >= slope[k + 1])
            candidates.push_back(k);
    // Steepest first, so that a beat's main upstroke is kept before a weaker one close by is
    // looked at. With a period of 80, upstrokes at 100 (slope 3), 180 (2.8) and 130 (1) are taken
    // in that order, and 130 falls out, being 30 from 100.
    std::sort(candidates.begin(), candidates.end(),
              [&](std::size_t a, std::size_t b) { return slope[a] > slope[b]; });
    // Premature beats come early, but not sooner than half a period.
    const double closest = 0.5 * period;
    std::vector<std::size_t> kept;
    for (const std::size_t k : candidates) {
        const bool near = std::any_of(kept.begin(), kept.end(), [&](std::size_t other) {
            return std::fabs(static_cast<double>(k) - static_cast<double>(other)) < closest;
        });
        if (!near)
            kept.push_back(k);
    }
    if (kept.empty())
        return {};
    // The steepest point of another upstroke close by: which of the two the
    // beat is, the frames do not say.
    const auto rivalled = [&](std::size_t k) {
        if (settings_.rivalShare <= 0.0)
            return false;
        const double nearest = 0.08 * fs;
        return std::any_of(candidates.begin(), candidates.end(), [&](std::size_t other) {
            const double apart = std::fabs(static_cast<double>(other) - static_cast<double>(k));
            return apart > nearest && apart < closest && slope[other] >= settings_.rivalShare * slope[k];
        });
    };
    std::vector<double> heights;
    for (const std::size_t k : kept)
        heights.push_back(slope[k]);
    // The floor follows the strength of this trace: with a median slope of 2.0, upstrokes below
    // 0.6 are ignored. The sort after it restores time order, which the intervals need.
    const double floor = 0.3 * median(heights);
    std::sort(kept.begin(), kept.end());

    // The filters have not settled within half a second of either end.
    const auto edge = static_cast<std::size_t>(0.5 * fs);
    std::vector<double> beats;
    for (const std::size_t k : kept) {
        if (slope[k] < floor || k < edge || k + edge >= steps || rivalled(k))
            continue;
        const double before = slope[k - 1], at = slope[k], after = slope[k + 1];
        const double curve = before - 2.0 * at + after;
        // Puts the beat at the top of a parabola through three slopes, finer than the grid. For 2,
        // 3 and 2.5 the curve is -1.5 and the offset 0.17 of a step, towards the larger neighbour.
        const double offset = curve < 0.0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
        beats.push_back(t0 + (static_cast<double>(k) + offset) / fs);
    }
    return beats;
}

TimedBeats BeatTimer::timeBeats(double fromSeconds, double toSeconds) const
{
    TimedBeats timed;
    timed.seconds = beats(fromSeconds, toSeconds, &timed.channel);
    HeartrateVariability& hrv = timed.variability;
    // Replaces the whole struct, so the frame rate and jitter have to be set after it.
    hrv = judged(timed.seconds);
    hrv.framesPerSecond = framesPerSecond(fromSeconds, toSeconds);
    hrv.frameJitter = frameJitter(fromSeconds, toSeconds);
    // Beats and interval counts stay, but the figures go. The changed status also keeps the block
    // below from giving a grade.
    if (!hrv.framesPerSecond || *hrv.framesPerSecond < settings_.lowestFramesPerSecond) {
        hrv.status = HrvStatus::SlowFrames;
        hrv.sdnn.reset();
        hrv.rmssd.reset();
    }
    if (hrv.status == HrvStatus::Measured && hrv.frameJitter) {
        const int evidence = (hrv.cleanShare() >= settings_.goodCleanShare ? 1 : 0) +
                             (*hrv.frameJitter <= settings_.steadyFrameJitter ? 1 : 0);
        hrv.grade = evidence == 2 ? HrvGrade::Good : evidence == 1 ? HrvGrade::Fair : HrvGrade::Poor;
    }
    return timed;
}

std::span<const double> BeatTimer::framesIn(double fromSeconds, double toSeconds) const
{
    const auto first = std::lower_bound(seconds_.begin(), seconds_.end(), fromSeconds);
    const auto last = std::lower_bound(seconds_.begin(), seconds_.end(), toSeconds);
    // A reversed range becomes an empty one.
    return {first, last < first ? first : last};
}

std::optional<double> BeatTimer::framesPerSecond(double fromSeconds, double toSeconds) const
{
    const auto frames = framesIn(fromSeconds, toSeconds);
    if (frames.size() < 2)
        return std::nullopt;
    return 1.0 / typicalFrameStep(frames);
}

std::optional<double> BeatTimer::frameJitter(double fromSeconds, double toSeconds) const
{
    const auto frames = framesIn(fromSeconds, toSeconds);
    if (frames.size() < 2)
        return std::nullopt;
    const double typical = typicalFrameStep(frames);
    std::vector<double> deviations;
    // The median deviation as a share of the typical step, so a single dropped frame hardly moves
    // it. Steps of 33, 33, 40 and 27 ms against a typical 33 deviate by 0, 0, 7 and 6; the median
    // 3 gives about 0.09.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        deviations.push_back(std::fabs(frames[i + 1] - frames[i] - typical));
    return median(std::move(deviations)) / typical;
}

HeartrateVariability BeatTimer::judged(std::span<const double> beats) const
{
    return variability(beats, frameGaps(beats), settings_, beatsBesideGaps(beats));
}

// Marks beats that have a long step between frames within 0.05 s of them, as their time rests on
// interpolation. With beatGapSteps at 1.5 and 30 frames a second, a step is long above 0.05 s.
// Zero or less turns the check off.
std::vector<bool> BeatTimer::beatsBesideGaps(std::span<const double> beats) const
{
    std::vector<bool> beside(beats.size(), false);
    if (settings_.beatGapSteps <= 0.0 || beats.empty())
        return beside;
    constexpr double kReach = 0.05;
    const auto rate = framesPerSecond(beats.front() - 1.0, beats.back() + 1.0);
    if (!rate)
        return beside;
    const double longest = settings_.beatGapSteps / *rate;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        // Widened by one frame on each side, so that a long step reaching across the edge of the
        // range counts too.
        auto first = std::lower_bound(seconds_.begin(), seconds_.end(), beats[i] - kReach);
        if (first != seconds_.begin())
            --first;
        auto last = std::upper_bound(seconds_.begin(), seconds_.end(), beats[i] + kReach);
        if (last == seconds_.end())
            --last;
        for (auto it = first; it < last && !beside[i]; ++it)
            beside[i] = *(it + 1) - *it > longest;
    }
    return beside;
}

// Gives one value for each interval, at the same index. With frames at 0, 0.04, 0.08 and 0.20 s
// and beats at 0.05 and 0.15 s, the steps from 0.04 to 0.20 are searched and the gap is 0.12 s.
std::vector<double> BeatTimer::frameGaps(std::span<const double> beats) const
{
    std::vector<double> gaps;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        // From the last frame before the first beat to the first frame after the second.
        auto first = std::upper_bound(seconds_.begin(), seconds_.end(), beats[i]);
        if (first != seconds_.begin())
            --first;
        auto last = std::lower_bound(seconds_.begin(), seconds_.end(), beats[i + 1]);
        if (last == seconds_.end())
            last = seconds_.end() - 1;
        double longest = 0.0;
        for (auto it = first; it < last; ++it)
            longest = std::max(longest, *(it + 1) - *it);
        gaps.push_back(longest);
    }
    return gaps;
}

HeartrateVariability BeatTimer::variability(std::span<const double> beatSeconds, std::span<const double> gaps,
                                            const BeatTimerSettings& settings, const std::vector<bool>& untimed)
{
    HeartrateVariability result;
    if (beatSeconds.size() < 2)
        return result;
    const std::size_t count = beatSeconds.size() - 1;
    std::vector<double> intervals(count);
    std::vector<bool> plausible(count), clean(count);
    const double shortest = 60000.0 / settings.highestBpm, longest = 60000.0 / settings.lowestBpm;
    for (std::size_t k = 0; k < count; ++k) {
        intervals[k] = (beatSeconds[k + 1] - beatSeconds[k]) * 1000.0;
        // Gaps and untimed beats count only when their lengths fit the beats, so an empty list
        // skips that check. One untimed beat spoils the intervals on both sides of it.
        plausible[k] = intervals[k] >= shortest && intervals[k] <= longest &&
                       (gaps.size() != count || gaps[k] <= settings.longestGapSeconds) &&
                       (untimed.size() != beatSeconds.size() || (!untimed[k] && !untimed[k + 1]));
    }
    const auto reach = static_cast<std::size_t>(std::max(1, settings.neighbours));
    for (std::size_t k = 0; k < count; ++k) {
        if (!plausible[k])
            continue;
        std::vector<double> around;
        for (std::size_t j = k > reach ? k - reach : 0; j <= std::min(count - 1, k + reach); ++j)
            if (j != k && plausible[j])
                around.push_back(intervals[j]);
        // Too few neighbours to compare with: the interval passes on its plausibility alone.
        if (around.size() < 2) {
            clean[k] = true;
            continue;
        }
        const double typical = median(std::move(around));
        // Neighbours of 790, 800, 810 and 820 ms have the median 805; at a tolerance of 0.2 an
        // interval may be 161 ms off, so 1000 is rejected.
        clean[k] = std::fabs(intervals[k] - typical) <= settings.neighbourTolerance * typical;
    }
    std::vector<double> kept, differences;
    for (std::size_t k = 0; k < count; ++k) {
        if (!clean[k])
            continue;
        kept.push_back(intervals[k]);
        // Only intervals that follow each other directly are compared. A difference taken across a
        // rejected one would mix in a change over several beats.
        if (k + 1 < count && clean[k + 1])
            differences.push_back(intervals[k + 1] - intervals[k]);
    }
    result.intervals = static_cast<int>(kept.size());
    result.rejected = static_cast<int>(count - kept.size());
    // The counts are already set, so the caller sees them without figures too. A difference needs
    // two kept intervals, which keeps the division by size - 1 below from being one by zero.
    if (result.intervals < settings.minimumIntervals || differences.empty())
        return result;
    if (result.intervals < settings.minimumCleanShare * static_cast<double>(count)) {
        result.status = HrvStatus::TooManyArtefacts;
        return result;
    }
    result.status = HrvStatus::Measured;
    double mean = 0.0;
    for (const double v : kept)
        mean += v;
    mean /= static_cast<double>(kept.size());
    double squares = 0.0;
    for (const double v : kept)
        squares += (v - mean) * (v - mean);
    // Kept intervals of 800, 820 and 810 ms have the mean 810 and squares summing to 200; over 2
    // that gives an sdnn of 10. Their differences 20 and -10 give an rmssd of about 15.8.
    result.sdnn = std::sqrt(squares / static_cast<double>(kept.size() - 1));
    double successive = 0.0;
    for (const double d : differences)
        successive += d * d;
    result.rmssd = std::sqrt(successive / static_cast<double>(differences.size()));
    return result;
}

} // namespace lumitra::processing
