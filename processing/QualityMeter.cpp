/*
 * Gathers a measurement's frames and movement times as they arrive, and works out the evidence for
 * a time window only when asked. Frames go straight to the beat timer, which later supplies beats,
 * frame times, colour levels and the pulse; movement times are kept here. evidence reads both
 * without changing them, and grade passes its result to gradeOf with the meter's own limits. The
 * window is found by binary search, so it relies on frames having come in order of time.
 */
#include "processing/QualityMeter.h"

#include <algorithm>
#include <cmath>

namespace lumitra::processing {

void QualityMeter::reset()
{
    beatTimer_.reset();
    movements_.clear();
}

void QualityMeter::addFrame(double seconds, float red, float green, float blue)
{
    beatTimer_.addFrame(seconds, red, green, blue);
}

void QualityMeter::noteMovement(double seconds) { movements_.push_back(seconds); }

QualityEvidence QualityMeter::evidence(std::optional<double> heartrate, double fromSeconds, double toSeconds) const
{
    QualityEvidence evidence;
    // A negative channel means no colour was chosen; further down it also leaves perfusion absent.
    int channel = -1;
    const std::vector<double> beats = beatTimer_.beats(fromSeconds, toSeconds, &channel);
    evidence.beats = static_cast<int>(beats.size());
    if (beats.size() >= 2) {
        const auto figures = BeatTimer::variability(beats, beatTimer_.frameGaps(beats), beatTimer_.settings());
        // Regularity is the kept intervals over kept and rejected together: 6 kept and 2 rejected
        // give 0.75.
        const int intervals = figures.intervals + figures.rejected;
        if (intervals > 0)
            evidence.regularity = static_cast<double>(figures.intervals) / intervals;
    }
    if (beats.size() >= 3 && beats.back() > beats.front()) {
        // Beats enclose one interval fewer than their count: 11 beats over 10 s are 10 intervals,
        // or 60 bpm. A spectral rate of 75 would then disagree by 20 percent.
        evidence.beatRate = 60.0 * static_cast<double>(beats.size() - 1) / (beats.back() - beats.front());
        if (heartrate && *heartrate > 0.0)
            evidence.disagreement = 100.0 * std::fabs(*heartrate - *evidence.beatRate) / *heartrate;
    }
    // The halves share their middle beat.
    if (beats.size() >= 5) {
        // Five beats give each half at least two intervals. Beats at 0, 1, 2, 2.5 and 3 s give
        // halves of 60 and 120 bpm against 80 overall, a change of 75 percent. Reading beatRate
        // relies on the block above having set it.
        const std::size_t middle = beats.size() / 2;
        const auto rateOver = [&](std::size_t first, std::size_t last) {
            return 60.0 * static_cast<double>(last - first) / (beats[last] - beats[first]);
        };
        evidence.rateChange =
            100.0 * std::fabs(rateOver(0, middle) - rateOver(middle, beats.size() - 1)) / *evidence.beatRate;
    }

    // The colour the beats were found in; red, the grid's pulse, without beats.
    const int colour = channel >= 0 ? channel : 0;
    const auto seconds = beatTimer_.frameSeconds();
    // Indexed below with positions found in seconds, so the two must run in step.
    const auto levels = beatTimer_.colour(colour);
    const auto begin = static_cast<std::size_t>(std::lower_bound(seconds.begin(), seconds.end(), fromSeconds) -
                                                seconds.begin());
    const auto end =
        static_cast<std::size_t>(std::lower_bound(seconds.begin(), seconds.end(), toSeconds) - seconds.begin());
    double levelSum = 0.0;
    std::size_t clipped = 0;
    for (std::size_t i = begin; i < end; ++i) {
        levelSum += levels[i];
        clipped += levels[i] >= kClippedHigh || levels[i] <= kClippedLow ? 1 : 0;
    }
    // A window without frames leaves the clipped share at 0 and perfusion absent, and avoids
    // dividing by zero.
    if (end > begin) {
        const auto frames = static_cast<double>(end - begin);
        evidence.clippedShare = static_cast<double>(clipped) / frames;
        const double level = levelSum / frames;
        const std::vector<double> pulse = channel >= 0 ? beatTimer_.pulse(fromSeconds, toSeconds, channel)
                                                       : std::vector<double>{};
        if (!pulse.empty() && level > 0.0) {
            double squares = 0.0;
            for (const double value : pulse)
                squares += value * value;
            // The pulse's root mean square over the mean level: 2 on a level of 200 is 1 percent.
            evidence.perfusion = 100.0 * std::sqrt(squares / static_cast<double>(pulse.size())) / level;
        }
    }
    evidence.movements = static_cast<int>(std::count_if(movements_.begin(), movements_.end(), [&](double at) {
        return at >= fromSeconds && at < toSeconds;
    }));
    return evidence;
}

ResultQuality QualityMeter::grade(std::optional<double> heartrate, double fromSeconds, double toSeconds) const
{
    return gradeOf(evidence(heartrate, fromSeconds, toSeconds), settings_);
}

} // namespace lumitra::processing
