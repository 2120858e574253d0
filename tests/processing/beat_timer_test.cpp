/*
 * Builds fingertip traces from beat times that are known beforehand and checks that BeatTimer
 * finds those beats and derives the right variability from them. Intervals in milliseconds become
 * beat times in seconds, then frames with chosen jitter, gaps and rate, which are fed to a timer
 * one by one before it is asked for beats or figures. The expected values come from the same beat
 * times, so a test compares measured intervals with true ones. Random numbers come from fixed
 * seeds, so each run sees the same frames. The last test skips the frames and hands beat times
 * straight to the variability calculation.
 */
#include "processing/BeatTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace lumitra::processing {
namespace {

// A fingertip's red level darkening with each beat: the blood volume rises
// steeply for 120 ms after the beat, then ebbs away.
double volumeAfterBeat(double since)
{
    // A beat still to come adds nothing, which lets framesOf sum over all beats without first
    // picking the past ones.
    if (since < 0)
        return 0.0;
    // Half a cosine wave from 0 to 1, steepest 60 ms after the beat. It meets the decay below at
    // exactly 1, so the trace has no jump that could pass for an upstroke.
    if (since < 0.12)
        return 0.5 - 0.5 * std::cos(std::numbers::pi * since / 0.12);
    return std::exp(-(since - 0.12) / 0.35);
}

// Beat times from intervals (ms), starting at 1 s.
std::vector<double> beatsFrom(const std::vector<double>& intervalsMs)
{
    // There is one beat more than there are intervals: 40 intervals give 41 beats. The first
    // second without a beat gives the first upstroke a flat lead-in.
    std::vector<double> beats{1.0};
    for (const double interval : intervalsMs)
        beats.push_back(beats.back() + interval / 1000.0);
    return beats;
}

// The two vectors run in parallel: red[i] is the level at seconds[i], so a frame must be added to
// or left out of both.
struct Frames {
    std::vector<double> seconds;
    std::vector<float> red;
};

// Frames at `rate` a second with up to `jitterMs` of jitter in their times
// and every `gapEvery`-th frame missing (0: none).
Frames framesOf(const std::vector<double>& beats, double jitterMs, int gapEvery, unsigned seed = 7, double rate = 30.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-jitterMs, jitterMs);
    Frames frames;
    // One second past the last beat, so that its whole upstroke and part of its decay are in the
    // trace.
    const double end = beats.back() + 1.0;
    // The index counts dropped frames too, so a drop leaves a step of double length instead of
    // moving the later frames earlier.
    for (int i = 0; i / rate < end; ++i) {
        if (gapEvery > 0 && i % gapEvery == gapEvery - 1)
            continue;
        // The level is computed at the jittered time, so stamp and brightness agree. Jitter must
        // stay below half a frame step, 16.7 ms at 30 a second, or frames could change order and
        // the timer would ignore some.
        const double t = i / rate + jitter(random) / 1000.0;
        double volume = 0.0;
        // Beats overlap: 800 ms after a beat about 0.14 of its volume is still left when the next
        // one rises.
        for (const double beat : beats)
            volume += volumeAfterBeat(t - beat);
        frames.seconds.push_back(t);
        // More blood means less light, so the beat is a fall of about 2 levels from 230.
        frames.red.push_back(static_cast<float>(230.0 - 2.0 * volume));
    }
    return frames;
}

BeatTimer timerWith(const Frames& frames)
{
    // Green stays at 0 and blue at 40, so red is the one colour with a pulse to find.
    BeatTimer timer;
    for (std::size_t i = 0; i < frames.seconds.size(); ++i)
        timer.addFrame(frames.seconds[i], frames.red[i], 0.0f, 40.0f);
    return timer;
}

// Intervals like a resting heart's: 800 ms breathing up and down by 60 ms.
std::vector<double> restingIntervals(int count)
{
    std::vector<double> intervals;
    // The sine repeats every five beats: 800, 857, 835, 765 and 743 ms, with a mean of 800. Forty
    // intervals thus last 32 s.
    for (int k = 0; k < count; ++k)
        intervals.push_back(800.0 + 60.0 * std::sin(k * 2.0 * std::numbers::pi / 5.0));
    return intervals;
}

TEST(BeatTimer, TimesEveryBeatOfIrregularFrames)
{
    struct Case {
        const char* name;
        double jitterMs;
        int gapEvery;
    };
    // These are 41 beats, from 1 s to 33 s, well inside the 0 to 100 s asked for below.
    const auto truth = beatsFrom(restingIntervals(40));
    for (const Case& c : {Case{"regular", 0, 0}, Case{"jittered", 8, 0}, Case{"gaps", 8, 7}}) {
        SCOPED_TRACE(c.name);
        const auto timer = timerWith(framesOf(truth, c.jitterMs, c.gapEvery));
        const auto beats = timer.beats(0.0, 100.0);
        // The ends of the trace give no trusted beat; the rest match one to one.
        ASSERT_GE(beats.size(), truth.size() - 2);
        ASSERT_LE(beats.size(), truth.size());
        // The first true beat may have been left out, so the comparison starts at the true beat
        // nearest to the first one found. True beats are at least 743 ms apart, which leaves no
        // doubt which one is meant.
        const auto first = static_cast<std::size_t>(
            std::min_element(truth.begin(), truth.end(),
                             [&](double a, double b) { return std::fabs(a - beats[0]) < std::fabs(b - beats[0]); }) -
            truth.begin());
        for (std::size_t i = 1; i < beats.size(); ++i) {
            // Intervals are compared, not times: a beat is found somewhere on its upstroke, later
            // than its true start, and that constant delay cancels out in the difference.
            const double interval = beats[i] - beats[i - 1];
            const double expected = truth[first + i] - truth[first + i - 1];
            // The limit of 8 ms is about a quarter of a frame step, so beats must be placed
            // between frames, not on the nearest one.
            EXPECT_NEAR(interval, expected, 0.008) << "interval " << i;
        }
        const auto hrv = BeatTimer::variability(beats, timer.frameGaps(beats), timer.settings());
        const auto exact = BeatTimer::variability(truth, {}, timer.settings());
        // Each figure is optional; stopping here keeps the dereferences below from reading an
        // empty one.
        ASSERT_TRUE(hrv.sdnn && hrv.rmssd && exact.sdnn && exact.rmssd);
        EXPECT_EQ(hrv.rejected, 0);
        EXPECT_NEAR(*hrv.sdnn, *exact.sdnn, 3.0);
        EXPECT_NEAR(*hrv.rmssd, *exact.rmssd, 5.0);
    }
}

TEST(BeatTimer, FramesStampedWhenDeliveredAreReadAtTheSteadyTimesTheyWereTakenAt)
{
    // Taken at 30 a second, stamped on delivery up to 30 ms later. Read at
    // the stamps, each beat is off by up to a step.
    const auto truth = beatsFrom(restingIntervals(40));
    auto frames = framesOf(truth, 0, 0);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> lateness(0.0, 0.030);
    // Only the stamps move. The red levels still belong to the steady times, so stamp and
    // brightness now disagree by up to 30 ms.
    for (double& stamp : frames.seconds)
        stamp += lateness(random);
    // Stamps must keep rising, because the timer ignores a frame older than the last. Lateness
    // under 30 ms against a step of 33.3 ms already ensures that; a larger lateness would rely on
    // this line.
    for (std::size_t i = 1; i < frames.seconds.size(); ++i)
        frames.seconds[i] = std::max(frames.seconds[i], frames.seconds[i - 1] + 0.001);
    BeatTimerSettings atStamps;
    // Zero turns the steady clock off, so this timer takes the stamps as they are.
    atStamps.steadyClockFrames = 0;
    BeatTimer steady, stamped(atStamps); // the shipped settings read steady times
    for (std::size_t i = 0; i < frames.seconds.size(); ++i) {
        steady.addFrame(frames.seconds[i], frames.red[i], 0.0f, 40.0f);
        stamped.addFrame(frames.seconds[i], frames.red[i], 0.0f, 40.0f);
    }
    // How far each interval is from the true one, beats matched to the nearest true beat.
    const auto intervalError = [&](const std::vector<double>& beats) {
        double squares = 0.0;
        for (std::size_t i = 1; i < beats.size(); ++i) {
            const auto nearest = [&](double beat) {
                return *std::min_element(truth.begin(), truth.end(), [&](double x, double y) {
                    return std::fabs(x - beat) < std::fabs(y - beat);
                });
            };
            // Both ends are matched to their nearest true beats, so a beat left out between them
            // lengthens both sides alike and does not count as an error.
            const double error = (beats[i] - beats[i - 1]) - (nearest(beats[i]) - nearest(beats[i - 1]));
            squares += error * error;
        }
        // Root mean square in milliseconds. It divides by the number of intervals, so it needs at
        // least two beats, which the size checks before its use ensure.
        return 1000.0 * std::sqrt(squares / static_cast<double>(beats.size() - 1));
    };
    const auto fromSteady = steady.timeBeats(0.0, 100.0), fromStamps = stamped.timeBeats(0.0, 100.0);
    ASSERT_GE(fromSteady.seconds.size(), truth.size() - 2);
    ASSERT_GE(fromStamps.seconds.size(), truth.size() - 2);
    EXPECT_LT(intervalError(fromSteady.seconds), 4.0);
    // The relative limit shows that the steady times bring the gain: with the same frames, the
    // error must be less than half of that at the stamps.
    EXPECT_LT(intervalError(fromSteady.seconds), 0.5 * intervalError(fromStamps.seconds));
    EXPECT_EQ(fromSteady.variability.status, HrvStatus::Measured);
}

TEST(BeatTimer, AnEctopicBeatIsFoundAndItsIntervalsRejected)
{
    // A premature beat 55 % into an interval, then the pause that makes up for it.
    auto intervals = restingIntervals(40);
    // Interval 20 was 800 ms, so 440 is 55 % of it, and 440 + 1160 = 1600 keeps the following
    // beats in their old rhythm. The list grows to 41 intervals and 42 beats.
    intervals[20] = 440.0;
    intervals.insert(intervals.begin() + 21, 1160.0);
    const auto truth = beatsFrom(intervals);
    const auto timer = timerWith(framesOf(truth, 4, 0));
    const auto beats = timer.beats(0.0, 100.0);
    ASSERT_EQ(beats.size(), truth.size());
    const auto hrv = BeatTimer::variability(beats, timer.frameGaps(beats), timer.settings());
    EXPECT_EQ(hrv.rejected, 2);
    // Only accepted intervals are counted: 42 beats make 41 intervals, and without the two
    // rejected ones 39 remain.
    EXPECT_EQ(hrv.intervals, static_cast<int>(beats.size()) - 3);
    // The same rhythm without the early beat is the yardstick: once its two intervals are
    // rejected, the spread should be nearly that of the undisturbed heart.
    const auto clean = BeatTimer::variability(beatsFrom(restingIntervals(40)), {}, timer.settings());
    ASSERT_TRUE(hrv.sdnn && clean.sdnn);
    EXPECT_NEAR(*hrv.sdnn, *clean.sdnn, 4.0);
}

TEST(BeatTimer, GivesVariabilityOnlyFromFramesFastEnoughToTimeBeats)
{
    struct Case {
        const char* name;
        double rate;
        int gapEvery;
        HrvStatus status;
    };
    const auto truth = beatsFrom(restingIntervals(40));
    for (const Case& c : {Case{"30 a second", 30, 0, HrvStatus::Measured},
                          Case{"30 a second, a frame in 7 dropped", 30, 7, HrvStatus::Measured},
                          Case{"25 a second", 25, 0, HrvStatus::Measured},
                          Case{"20 a second", 20, 0, HrvStatus::SlowFrames},
                          Case{"15 a second", 15, 0, HrvStatus::SlowFrames}}) {
        SCOPED_TRACE(c.name);
        const auto timer = timerWith(framesOf(truth, 2, c.gapEvery, 7, c.rate));
        const auto timed = timer.timeBeats(0.0, 100.0);
        ASSERT_TRUE(timed.variability.framesPerSecond);
        // Dropping one frame in 7 leaves 25.7 a second on average, yet 30 is expected here. The
        // rate must therefore follow the usual step between frames, not their count over time.
        EXPECT_NEAR(*timed.variability.framesPerSecond, c.rate, 0.5);
        EXPECT_EQ(timed.variability.status, c.status);
        // Both figures are present exactly when the status is Measured, so the status alone tells
        // whether they can be read.
        EXPECT_EQ(timed.variability.sdnn.has_value(), c.status == HrvStatus::Measured);
        EXPECT_EQ(timed.variability.rmssd.has_value(), c.status == HrvStatus::Measured);
        // The beats are still timed and counted, for the pulse trace.
        EXPECT_GE(timed.seconds.size(), truth.size() - 2);
        EXPECT_EQ(timed.channel, 0);
        EXPECT_GT(timed.variability.intervals, 30);
    }
    // Without frames there is no rate to report, and the status is the one for slow frames instead
    // of a separate one.
    BeatTimer empty;
    EXPECT_FALSE(empty.framesPerSecond(0.0, 10.0));
    EXPECT_EQ(empty.timeBeats(0.0, 10.0).variability.status, HrvStatus::SlowFrames);
}

TEST(BeatTimer, GradesTheFiguresByTheirCleanShareAndTheSteadinessOfTheFrames)
{
    // A premature beat and the pause after it: two intervals rejected.
    const auto withEctopics = [](int count) {
        auto intervals = restingIntervals(40);
        for (int e = 0; e < count; ++e) {
            // Positions 8, 18 and 28 lie far enough apart that no disturbed pair neighbours
            // another, so each early beat costs exactly two intervals.
            const auto at = static_cast<std::size_t>(8 + 10 * e);
            intervals[at] = 440.0;
            intervals.insert(intervals.begin() + static_cast<std::ptrdiff_t>(at) + 1, 1160.0);
        }
        return beatsFrom(intervals);
    };
    struct Case {
        const char* name;
        int ectopics;
        double jitterMs;
        HrvGrade grade;
    };
    // The four cases combine two shortcomings. Three early beats reject 6 of 43 intervals, about
    // one in seven, and 15 ms of jitter makes the frames unsteady. Either alone lowers Good to
    // Fair, both together give Poor.
    for (const Case& c : {Case{"clean and steady", 0, 1, HrvGrade::Good},
                          Case{"clean, jittered frames", 0, 15, HrvGrade::Fair},
                          Case{"steady, an interval in seven rejected", 3, 1, HrvGrade::Fair},
                          Case{"neither", 3, 15, HrvGrade::Poor}}) {
        SCOPED_TRACE(c.name);
        const auto timer = timerWith(framesOf(withEctopics(c.ectopics), c.jitterMs, 0));
        const auto hrv = timer.timeBeats(0.0, 100.0).variability;
        ASSERT_EQ(hrv.status, HrvStatus::Measured);
        EXPECT_EQ(hrv.rejected, 2 * c.ectopics);
        ASSERT_TRUE(hrv.frameJitter);
        // The 5 only separates the two jitters used, 1 and 15 ms; the limit being tested is the
        // one in the settings.
        EXPECT_EQ(*hrv.frameJitter > timer.settings().steadyFrameJitter, c.jitterMs > 5);
        EXPECT_EQ(hrv.grade, c.grade);
    }
    // No figures, no grade.
    const auto slow = timerWith(framesOf(withEctopics(0), 1, 0, 7, 15.0)).timeBeats(0.0, 100.0).variability;
    EXPECT_EQ(slow.status, HrvStatus::SlowFrames);
    EXPECT_FALSE(slow.grade);
}

TEST(BeatTimer, ABeatWithARivalUpstrokeIsNotTimed)
{
    // A second darkening as steep as the beat's, 250 ms after beat 20 (a
    // movement): which of the two is the beat, the frames do not say.
    const auto truth = beatsFrom(restingIntervals(40));
    auto frames = framesOf(truth, 2, 0);
    const double rivalAt = truth[20] + 0.25;
    // The same shape 10 % deeper than the beat's own 2 levels, so it is also 10 % steeper and a
    // choice by steepness alone would take the wrong one.
    for (std::size_t i = 0; i < frames.seconds.size(); ++i)
        frames.red[i] -= static_cast<float>(2.0 * 1.1 * volumeAfterBeat(frames.seconds[i] - rivalAt));
    const auto near = [&](const std::vector<double>& beats) {
        // The range runs from 200 ms before beat 20 to 400 ms after it. It holds both upstrokes
        // but not the neighbouring beats, which are at least 743 ms away.
        return std::count_if(beats.begin(), beats.end(),
                             [&](double beat) { return std::fabs(beat - truth[20] - 0.1) < 0.3; });
    };
    BeatTimerSettings keep;
    // A share of 0 switches the refusal off, for comparison.
    keep.rivalShare = 0.0;
    BeatTimer keeping(keep), refusing; // the shipped settings refuse
    for (std::size_t i = 0; i < frames.seconds.size(); ++i) {
        keeping.addFrame(frames.seconds[i], frames.red[i], 0.0f, 40.0f);
        refusing.addFrame(frames.seconds[i], frames.red[i], 0.0f, 40.0f);
    }
    const auto kept = keeping.beats(0.0, 100.0), refused = refusing.beats(0.0, 100.0);
    // Even without the refusal the two upstrokes give one beat, never two; the setting decides
    // whether that one is kept.
    EXPECT_EQ(near(kept), 1);
    EXPECT_EQ(near(refused), 0);
    EXPECT_EQ(refused.size(), kept.size() - 1);
    // The two intervals that beat would have ended and begun are one, rejected.
    const auto hrv = refusing.timeBeats(0.0, 100.0).variability;
    // The joined interval is 743 + 800 = 1543 ms, about twice its neighbours, so it is rejected
    // once, where an early beat is rejected twice.
    EXPECT_EQ(hrv.rejected, 1);
    EXPECT_EQ(hrv.status, HrvStatus::Measured);
}

TEST(BeatTimer, ABeatBesideAGapInTheFramesIsNotTrusted)
{
    // Three frames missing on beat 20's upstroke, a 133 ms step.
    const auto truth = beatsFrom(restingIntervals(40));
    auto frames = framesOf(truth, 0, 0);
    // Frames from 0 to 100 ms after beat 20 are left out, which is most of the 120 ms in which its
    // volume rises.
    Frames thinned;
    for (std::size_t i = 0; i < frames.seconds.size(); ++i)
        if (std::fabs(frames.seconds[i] - truth[20] - 0.05) > 0.05) {
            thinned.seconds.push_back(frames.seconds[i]);
            thinned.red.push_back(frames.red[i]);
        }
    BeatTimerSettings settings;
    settings.beatGapSteps = 2.0;
    BeatTimer strict(settings), lenient; // the shipped settings leave it to the interval's gap
    for (std::size_t i = 0; i < thinned.seconds.size(); ++i) {
        strict.addFrame(thinned.seconds[i], thinned.red[i], 0.0f, 40.0f);
        lenient.addFrame(thinned.seconds[i], thinned.red[i], 0.0f, 40.0f);
    }
    const auto beats = strict.beats(0.0, 100.0);
    // One flag for each beat given, in the same order.
    const auto beside = strict.beatsBesideGaps(beats);
    ASSERT_EQ(beside.size(), beats.size());
    EXPECT_EQ(std::count(beside.begin(), beside.end(), true), 1);
    for (std::size_t i = 0; i < beats.size(); ++i)
        EXPECT_EQ(beside[i], std::fabs(beats[i] - truth[20]) < 0.1) << "beat at " << beats[i];
    // The flagged beat stays in the list, so both intervals it bounds are rejected. A refused
    // rival beat is removed instead and costs one joined interval.
    EXPECT_EQ(strict.timeBeats(0.0, 100.0).variability.rejected, 2);
    EXPECT_EQ(lenient.timeBeats(0.0, 100.0).variability.rejected, 0);
    // The flags depend on the timer's own setting: given the same beats and frames, the lenient
    // one marks none.
    const auto none = lenient.beatsBesideGaps(beats);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

TEST(BeatTimer, TakesTheColourThatShowsThePulse)
{
    // Red saturated for the middle of the recording, green carrying the
    // pulse throughout, blue only noise.
    const auto truth = beatsFrom(restingIntervals(40));
    const auto frames = framesOf(truth, 4, 0);
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    BeatTimer timer;
    for (std::size_t i = 0; i < frames.seconds.size(); ++i) {
        // For 20 of the 34 seconds red is stuck at 255 and shows no beat. Green keeps the full
        // 2-level swing around 60, so only green can time every beat.
        const bool saturated = frames.seconds[i] > 8 && frames.seconds[i] < 28;
        timer.addFrame(frames.seconds[i], saturated ? 255.0f : frames.red[i] + 25.0f, frames.red[i] - 170.0f,
                       20.0f + noise(random));
    }
    int channel = -1;
    const auto beats = timer.beats(0.0, 100.0, &channel);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(beats.size(), truth.size());
}

TEST(BeatTimer, AFlatOrShortTraceHasNoBeats)
{
    BeatTimer timer;
    for (int i = 0; i < 300; ++i)
        timer.addFrame(i / 30.0, 200.0f, 0.0f, 0.0f);
    // Set to a valid colour beforehand, so that the -1 below proves the call wrote it.
    int channel = 0;
    EXPECT_TRUE(timer.beats(0.0, 10.0, &channel).empty());
    EXPECT_EQ(channel, -1);
    const auto truth = beatsFrom(restingIntervals(10));
    const auto pulse = timerWith(framesOf(truth, 0, 0));
    // This trace does have a pulse, but one second of it is too short to give beats.
    EXPECT_TRUE(pulse.beats(2.0, 3.0).empty());
    // Frames out of order are ignored rather than trusted.
    BeatTimer backwards;
    backwards.addFrame(1.0, 1.0f, 1.0f, 1.0f);
    backwards.addFrame(0.5, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(backwards.frameCount(), 1u);
}

TEST(BeatTimerVariability, FiguresOfCleanIntervalsOnly)
{
    BeatTimerSettings settings;
    // Lowered so that the four intervals below are enough to give figures.
    settings.minimumIntervals = 3;
    // Intervals 800, 820, 780, 800 ms: SDNN of those, RMSSD of 20, -40, 20.
    const std::vector<double> beats = {0.0, 0.8, 1.62, 2.4, 3.2};
    const auto plain = BeatTimer::variability(beats, {}, settings);
    ASSERT_TRUE(plain.sdnn && plain.rmssd);
    // The mean is 800, the deviations are 0, 20, -20 and 0, and the sum is divided by 3, one less
    // than the number of intervals.
    EXPECT_NEAR(*plain.sdnn, std::sqrt((0 + 400 + 400 + 0) / 3.0), 1e-6);
    EXPECT_NEAR(*plain.rmssd, std::sqrt((400 + 1600 + 400) / 3.0), 1e-6);
    EXPECT_EQ(plain.intervals, 4);
    EXPECT_EQ(plain.rejected, 0);
    EXPECT_EQ(plain.status, HrvStatus::Measured);

    struct Case {
        const char* name;
        std::vector<double> beats;
        std::vector<double> gaps;
        int intervals;
        int rejected;
    };
    // The odd intervals are 200, 1700 and 1200 ms among 800s. In the last case all intervals are
    // 800 ms, and the third is rejected for its 0.4 s frame gap alone; gaps hold one entry per
    // interval.
    const std::vector<Case> cases = {
        {"too fast for a heart", {0.0, 0.8, 1.6, 1.8, 2.6, 3.4}, {}, 4, 1},
        {"too slow for a heart", {0.0, 0.8, 1.6, 3.3, 4.1, 4.9}, {}, 4, 1},
        {"far from its neighbours", {0.0, 0.8, 1.6, 2.8, 3.6, 4.4, 5.2}, {}, 5, 1},
        {"over a gap in the frames", {0.0, 0.8, 1.6, 2.4, 3.2}, {0.04, 0.04, 0.4, 0.04}, 3, 1},
    };
    // Any share of accepted intervals will do here, so the cases test the counting alone.
    settings.minimumCleanShare = 0.0;
    for (const auto& c : cases) {
        const auto figures = BeatTimer::variability(c.beats, c.gaps, settings);
        EXPECT_EQ(figures.intervals, c.intervals) << c.name;
        EXPECT_EQ(figures.rejected, c.rejected) << c.name;
    }
    // Too few clean intervals, or too small a share of them, give counts but
    // no figures.
    settings.minimumCleanShare = 0.9;
    const auto noisy = BeatTimer::variability(cases[0].beats, {}, settings); // 4 clean of 5
    EXPECT_FALSE(noisy.sdnn);
    EXPECT_EQ(noisy.status, HrvStatus::TooManyArtefacts);
    EXPECT_TRUE(BeatTimer::variability(beats, {}, settings).sdnn);
    // All four intervals are accepted but five are needed, so the status names the number and not
    // the artefacts.
    settings.minimumIntervals = 5;
    const auto few = BeatTimer::variability(beats, {}, settings);
    EXPECT_FALSE(few.sdnn);
    EXPECT_FALSE(few.rmssd);
    EXPECT_EQ(few.intervals, 4);
    EXPECT_EQ(few.status, HrvStatus::FewIntervals);
    EXPECT_FALSE(BeatTimer::variability(std::vector<double>{1.0}, {}, settings).sdnn);
}

} // namespace
} // namespace lumitra::processing
