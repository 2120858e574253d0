#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace lumitra::processing {

struct BeatTimerSettings {
    double lowestBpm = 40.0;
    double highestBpm = 200.0;
    double gridHz = 100.0;          // the frames are resampled onto this even grid
    double longestGapSeconds = 0.25; // an interval over a longer gap between frames is not trusted
    double neighbourTolerance = 0.15; // an interval further than this share from its neighbours' is an artefact
    int neighbours = 4;              // intervals on each side that it is compared with
    int minimumIntervals = 20;       // fewer clean ones give no variability figures
    double minimumCleanShare = 2.0 / 3.0; // of all intervals; a noisier trace gives no figures
    bool everyColour = true;         // false: the red trace alone
    // Slower frames time a beat too coarsely for its variability: at 15 a
    // second a step is 67 ms, more than a resting heart's RMSSD.
    double lowestFramesPerSecond = 25.0;
    // A steepest darkening with a rival at least this share as steep within
    // half a period of it (a notch, a movement) is no beat that can be
    // timed; 0: every one is taken.
    double rivalShare = 0.9;
    // A beat within 50 ms of a step between frames longer than this many
    // typical steps is timed from too few frames: its intervals are
    // artefacts. 0: no such rule.
    double beatGapSteps = 0.0;
    // Frames whose stamps jitter more than a camera's clock (steadyFrameJitter
    // below; stamped when delivered, see SteadyFrameClock.h) are read at
    // steady times from this many neighbours on each side, when the colours
    // are smoother at those than at the stamps. 0: always at the stamps.
    int steadyClockFrames = 15;
    // The grade's two pieces of evidence: the share of the intervals that is
    // clean, and frame times as steady as a camera's clock (the median
    // deviation of the steps from their median, as a share of it), whose
    // jitter adds to every interval.
    double goodCleanShare = 0.9;
    double steadyFrameJitter = 0.1;
};

// Whether a stretch gave variability figures, and if not, why.
enum class HrvStatus {
    Measured,
    SlowFrames,    // fewer frames a second than the settings' lowest
    FewIntervals,  // fewer clean intervals than the settings' minimum
    TooManyArtefacts, // too small a share of the intervals clean
};

// How far variability figures can be trusted: good with both pieces of
// evidence the settings name, fair with one, poor with neither.
enum class HrvGrade { Good, Fair, Poor };

// Beat-to-beat variability of clean intervals, in milliseconds.
struct HeartrateVariability {
    std::optional<double> sdnn;  // none unless the status is Measured
    std::optional<double> rmssd;
    int intervals = 0; // clean intervals
    int rejected = 0;  // intervals taken for artefacts
    HrvStatus status = HrvStatus::FewIntervals;
    // Of the frames the beats were timed from, when known: their typical
    // rate, and the jitter of their times (see BeatTimerSettings).
    std::optional<double> framesPerSecond;
    std::optional<double> frameJitter;
    std::optional<HrvGrade> grade; // with figures, when the frames are known

    double cleanShare() const
    {
        return intervals + rejected > 0 ? static_cast<double>(intervals) / (intervals + rejected) : 0.0;
    }
};

// The beats of a stretch of frames and their variability.
struct TimedBeats {
    std::vector<double> seconds;
    int channel = -1; // 0 red, 1 green, 2 blue; -1 without beats
    HeartrateVariability variability;
};

// Finds the beats in the colour traces of frames at irregular times: the
// frames a camera delivered, each with its time (or, for stamps that jitter
// more than the pulse's smoothness allows, at steady times). Each trace is
// resampled onto an even grid, band-passed both ways (no delay), and each beat is timed at
// the steepest darkening (blood arriving), interpolated between grid points.
// Beats closer than the pulse's own period allows are the weaker one of a
// pair. The colour whose beats give the most clean intervals, net of the
// rejected ones, is taken (one that gives variability figures before one
// that does not): a saturated red or a dark green shows no pulse.
class BeatTimer {
public:
    explicit BeatTimer(BeatTimerSettings settings = {}) : settings_(settings) {}

    void reset();
    // Frames in order of time; a frame not after the previous one is ignored.
    void addFrame(double seconds, float red, float green, float blue);

    // The beat times, in the frames' seconds, of the frames in [from, to);
    // `channel` (0 red, 1 green, 2 blue) says whose they are.
    std::vector<double> beats(double fromSeconds, double toSeconds, int* channel = nullptr) const;
    // The longest stretch without frames between two beats, for each interval
    // of `beats` (consecutive pairs).
    std::vector<double> frameGaps(std::span<const double> beats) const;

    // The beats of the frames in [from, to) and their variability, which
    // frames slower than the settings allow do not give.
    TimedBeats timeBeats(double fromSeconds, double toSeconds) const;
    // The typical frame rate of the frames in [from, to): one over their
    // typical step (see typicalFrameStep), so that neither a few dropped
    // frames nor frames delivered in pairs change it; none for fewer than
    // two frames.
    std::optional<double> framesPerSecond(double fromSeconds, double toSeconds) const;
    // The median deviation of those frames' steps from their typical step,
    // as a share of it; none for fewer than two frames.
    std::optional<double> frameJitter(double fromSeconds, double toSeconds) const;

    // For each beat, whether a step between frames near it is longer than
    // the settings' beatGapSteps typical steps; all false without the rule.
    std::vector<bool> beatsBesideGaps(std::span<const double> beats) const;

    // Variability of the intervals between consecutive beats. Intervals
    // outside the rate bounds, over a gap in the frames (`gaps`, one per
    // interval, may be empty), next to a beat marked in `untimed` (one per
    // beat, may be empty) or far from their neighbours are rejected; RMSSD
    // uses only successive pairs of clean intervals.
    static HeartrateVariability variability(std::span<const double> beatSeconds, std::span<const double> gaps,
                                            const BeatTimerSettings& settings,
                                            const std::vector<bool>& untimed = {});

    // The pulse of one colour over the frames in [from, to), as the beats
    // are found in it: on the grid, band-passed, upside down. Empty for too
    // short a stretch.
    std::vector<double> pulse(double fromSeconds, double toSeconds, int channel) const;

    const BeatTimerSettings& settings() const { return settings_; }
    std::size_t frameCount() const { return seconds_.size(); }
    // The frames as added: their times, and each colour (0 red, 1 green, 2 blue).
    std::span<const double> frameSeconds() const { return seconds_; }
    std::span<const float> colour(int channel) const { return colours_.at(static_cast<std::size_t>(channel)); }

private:
    // Each of the first pulses.size() colours over the frames [begin, end),
    // resampled onto the grid and band-passed; the grid's first time, none
    // for too short a stretch.
    std::optional<double> gridPulses(std::size_t begin, std::size_t end, std::span<std::vector<double>> pulses) const;
    // The times to read the frames [begin, end) at: their stamps, or steady
    // times where the settings allow and the colours are smoother at those.
    std::vector<double> frameTimes(std::size_t begin, std::size_t end) const;
    // The beats of one colour's pulse on the grid from t0 on.
    std::vector<double> channelBeats(double t0, const std::vector<double>& x) const;
    // Their variability by every rule, the frames' included.
    HeartrateVariability judged(std::span<const double> beats) const;
    // The times of the frames in [from, to).
    std::span<const double> framesIn(double fromSeconds, double toSeconds) const;

    BeatTimerSettings settings_;
    std::vector<double> seconds_;
    std::array<std::vector<float>, 3> colours_;
};

} // namespace lumitra::processing
