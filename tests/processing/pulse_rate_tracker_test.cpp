#include "processing/PulseRateTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace lumitra::processing {
namespace {

constexpr double kRate = 15.0;
constexpr double kPi = std::numbers::pi;

// Mean colours of a lit fingertip at 15 frames a second: the pulse dips
// every channel (deepest in green and blue), plus a little sensor noise.
struct Trace {
    std::vector<float> red, green, blue;

    void push(double r, double g, double b)
    {
        red.push_back(static_cast<float>(r));
        green.push_back(static_cast<float>(g));
        blue.push_back(static_cast<float>(b));
    }
};

// One heartbeat's shape at phase 0..1: a steep systolic dip and a slower
// return, with an optional dicrotic wave.
double beatShape(double phase, double notch)
{
    const double systole = phase < 0.12 ? phase / 0.12 : std::exp(-(phase - 0.12) / 0.2);
    const double dicrotic = notch * std::exp(-std::pow((phase - 0.5) / 0.07, 2.0));
    return systole + dicrotic;
}

struct TraceSpec {
    double bpm = 72.0;
    double seconds = 40.0;
    double notch = 0.2;
    double alternate = 1.0;          // height of every second beat
    double pulse = 1.0;              // 0: no pulse
    double wander = 0.0;             // slow random wander (0.5-0.9 Hz), levels
    double noise = 0.05;
    double stepAtSeconds = -1.0;     // the finger moves: every level jumps
    double spikeEverySecond = 0.0;   // a one-frame spike once a second, levels
    double breathing = 0.0;          // the beats' heights swing by this share with each breath
    double tremor = 0.0;             // a fast shake (3.1 Hz), pulse heights
    double level = 1.0;              // 0.02 for a dark lens
    bool saturated = false;
    double arrhythmia = 0.0;         // the beat rate swings by this share with each breath (sinus arrhythmia)
    double burstAtSeconds = -1.0;    // the finger shakes for 2 s: every level wobbles, no jump
    double burst = 0.0;              // how far, levels
    double redCeiling = 1e9;         // red clipped at this level (255: a saturated red)
    double redLevel = 230.0;
};

Trace makeTrace(const TraceSpec& spec)
{
    Trace trace;
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, spec.noise);
    const auto frames = static_cast<int>(spec.seconds * kRate);
    // Wander: many slow components of random frequency and phase.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<std::pair<double, double>> components(12);
    for (auto& [hz, offset] : components) {
        hz = 0.5 + 0.4 * uniform(random);
        offset = 2 * kPi * uniform(random);
    }
    double phase = 0.0;
    int beat = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        phase += spec.bpm * (1.0 + spec.arrhythmia * std::sin(2 * kPi * 0.25 * t)) / 60.0 / kRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            ++beat;
        }
        const double breath = 1.0 + spec.breathing * std::sin(2 * kPi * 0.22 * t);
        const double height = (beat % 2 == 1 ? spec.alternate : 1.0) * breath;
        const double shake = spec.tremor * std::sin(2 * kPi * 3.1 * t);
        const double dip = spec.pulse * height * beatShape(phase, spec.notch) + shake;
        double wander = 0.0;
        for (const auto& [hz, offset] : components)
            wander += spec.wander / 3.0 * std::sin(2 * kPi * hz * t + offset);
        const double step = spec.stepAtSeconds >= 0 && t >= spec.stepAtSeconds ? -25.0 : 0.0;
        const double spike = spec.spikeEverySecond > 0 && i % 15 == 0 ? spec.spikeEverySecond : 0.0;
        const double sinceBurst = t - spec.burstAtSeconds;
        const double burst = spec.burstAtSeconds >= 0 && sinceBurst >= 0 && sinceBurst < 2.0
                                 ? spec.burst * std::sin(kPi * sinceBurst / 2.0) * std::sin(2 * kPi * 1.1 * sinceBurst)
                                 : 0.0;
        if (spec.saturated) {
            trace.push(255, 255, 255);
            continue;
        }
        const double red = spec.level * (spec.redLevel + step - 1.0 * dip + wander + spike + burst) + noise(random);
        trace.push(std::min(red, spec.redCeiling),
                   spec.level * (60 + step / 2 - 4.0 * dip + wander + spike + burst) + noise(random),
                   spec.level * (30 + step / 4 - 2.5 * dip + wander / 2 + spike + burst / 2) + noise(random));
    }
    return trace;
}

struct Replay {
    std::vector<double> accepted;     // rates with a quality of 30 or more
    std::vector<PulseCheck> checks;   // one per update
    std::vector<double> acceptedAtSeconds;
    std::vector<int> acceptedFramesRead;
};

// Updates every fifth frame, as a measurement does, on the frames seen so far.
Replay replay(const Trace& trace, PulseRateSettings settings = {})
{
    PulseRateTracker tracker(settings);
    Replay result;
    for (std::size_t n = 5; n <= trace.red.size(); n += 5) {
        const auto estimate = tracker.update(std::span(trace.red).first(n), std::span(trace.green).first(n),
                                             std::span(trace.blue).first(n));
        result.checks.push_back(tracker.check());
        if (estimate.diffPercent >= 30.0f) {
            result.accepted.push_back(estimate.heartrate);
            result.acceptedAtSeconds.push_back(static_cast<double>(n) / kRate);
            result.acceptedFramesRead.push_back(estimate.framesRead);
        }
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct RateCase {
    std::string name;
    TraceSpec spec;
};

class PulseRateTrackerRates : public ::testing::TestWithParam<RateCase> {};

// Every accepted estimate is the true rate: the traps (a second beat that is
// smaller, a strong dicrotic wave, a keyframe spike at 60 bpm) give neither
// half nor twice nor the spike's rate, and the strongest beats do not hide
// the weakest.
TEST_P(PulseRateTrackerRates, AcceptedEstimatesAreTheTrueRate)
{
    const auto& spec = GetParam().spec;
    const Replay result = replay(makeTrace(spec));
    ASSERT_GE(result.accepted.size(), 20u) << "too few estimates accepted; last check "
                                           << pulseCheckName(result.checks.back());
    for (const double rate : result.accepted)
        EXPECT_NEAR(rate, spec.bpm, 2.0);
    EXPECT_NEAR(median(result.accepted), spec.bpm, 1.0);
}

std::vector<RateCase> rateCases()
{
    std::vector<RateCase> cases;
    for (const double bpm : {45.0, 60.0, 72.0, 80.0, 90.0, 100.0, 120.0, 150.0, 180.0}) {
        TraceSpec spec;
        spec.bpm = bpm;
        cases.push_back({"clean" + std::to_string(static_cast<int>(bpm)), spec});
    }
    TraceSpec alternating;
    alternating.bpm = 100;
    alternating.alternate = 0.45;
    cases.push_back({"alternatingHeights100", alternating});
    alternating.bpm = 64;
    cases.push_back({"alternatingHeights64", alternating});
    TraceSpec notch;
    notch.bpm = 60;
    notch.notch = 0.8;
    cases.push_back({"strongDicroticNotch60", notch});
    notch.bpm = 48;
    cases.push_back({"strongDicroticNotch48", notch});
    TraceSpec spike;
    spike.bpm = 84;
    spike.spikeEverySecond = 12.0;
    cases.push_back({"keyframeSpike84", spike});
    spike.bpm = 110;
    cases.push_back({"keyframeSpike110", spike});
    // Breathing swings the beats' heights: the weak ones still count.
    TraceSpec breathing;
    breathing.bpm = 82;
    breathing.breathing = 0.8;
    cases.push_back({"breathing82", breathing});
    // A slight fast shake dominates the slopes of a slow pulse, not the pulse.
    TraceSpec tremor;
    tremor.bpm = 52;
    tremor.tremor = 0.25;
    cases.push_back({"tremorOverSlowPulse52", tremor});
    TraceSpec wandering;
    wandering.bpm = 96;
    wandering.wander = 0.3;
    cases.push_back({"pulseOverWander96", wandering});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Traces, PulseRateTrackerRates, ::testing::ValuesIn(rateCases()),
                         [](const auto& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    TraceSpec spec;
    PulseCheck expected;
};

class PulseRateTrackerRefusals : public ::testing::TestWithParam<RefusalCase> {};

// No pulse, no number: each of these windows is refused throughout, and the
// check names what is wrong.
TEST_P(PulseRateTrackerRefusals, GiveNoRateAndSayWhy)
{
    const auto& param = GetParam();
    const Replay result = replay(makeTrace(param.spec));
    EXPECT_TRUE(result.accepted.empty()) << "accepted " << result.accepted.size() << " estimates, first "
                                         << (result.accepted.empty() ? 0.0 : result.accepted.front());
    const auto matching = std::count(result.checks.begin(), result.checks.end(), param.expected);
    EXPECT_GT(matching, static_cast<long>(result.checks.size() / 2)) << pulseCheckName(result.checks.back());
}

std::vector<RefusalCase> refusalCases()
{
    TraceSpec wander;
    wander.pulse = 0.0;
    wander.wander = 1.0;
    TraceSpec dark;
    dark.level = 0.02;
    TraceSpec saturated;
    saturated.saturated = true;
    TraceSpec flat;
    flat.pulse = 0.0;
    flat.noise = 0.0;
    return {{"wanderWithoutPulse", wander, PulseCheck::NoPulse},
            {"darkLens", dark, PulseCheck::Dark},
            {"saturatedFrames", saturated, PulseCheck::Clipped},
            {"flatFrames", flat, PulseCheck::Clipped}};
}

INSTANTIATE_TEST_SUITE_P(Traces, PulseRateTrackerRefusals, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return info.param.name; });

// The finger moves 20 s in: "moved" at once, nothing accepted from windows
// that hold the jump, and the true rate again once the window is clear of it.
TEST(PulseRateTrackerTest, RecoversAfterTheFingerMoved)
{
    TraceSpec spec;
    spec.bpm = 78;
    spec.seconds = 50;
    spec.stepAtSeconds = 20;
    const Replay result = replay(makeTrace(spec));
    const std::size_t updateAfterStep = static_cast<std::size_t>(20.0 * kRate / 5.0);
    ASSERT_GT(result.checks.size(), updateAfterStep + 2);
    EXPECT_EQ(result.checks[updateAfterStep], PulseCheck::Moved);
    const auto minimum = PulseRateSettings{}.minimumFrames / kRate;
    int afterStep = 0;
    for (std::size_t i = 0; i < result.accepted.size(); ++i) {
        EXPECT_NEAR(result.accepted[i], spec.bpm, 2.0);
        const double at = result.acceptedAtSeconds[i];
        EXPECT_FALSE(at > 20.0 && at < 20.0 + minimum) << "accepted " << at << " s, while the jump was in the window";
        afterStep += at > 20.0 ? 1 : 0;
    }
    EXPECT_GE(afterStep, 20);
    EXPECT_EQ(result.checks.back(), PulseCheck::Pulse);
}

// A new measurement starts from nothing: the old rate does not hold a new
// finger at another rate back.
TEST(PulseRateTrackerTest, ResetForgetsTheEstablishedRate)
{
    TraceSpec slow;
    slow.bpm = 60;
    TraceSpec fast;
    fast.bpm = 120;
    PulseRateTracker tracker{PulseRateSettings{}};
    const auto run = [&tracker](const Trace& trace) {
        double last = 0.0;
        for (std::size_t n = 5; n <= trace.red.size(); n += 5) {
            const auto estimate = tracker.update(std::span(trace.red).first(n), std::span(trace.green).first(n),
                                                 std::span(trace.blue).first(n));
            if (estimate.diffPercent >= 30.0f)
                last = estimate.heartrate;
        }
        return last;
    };
    EXPECT_NEAR(run(makeTrace(slow)), 60.0, 2.0);
    tracker.reset();
    EXPECT_NEAR(run(makeTrace(fast)), 120.0, 2.0);
}

// The shipped rows' settings, with the beats counted against the spectrum
// and the levels watched for movement.
PulseRateSettings checkedSettings()
{
    PulseRateSettings settings;
    settings.windowFrames = 256;
    settings.minimumCorrelation = 0.5;
    settings.intervalTolerance = 0.2;
    settings.minimumAsymmetry = 0.1;
    settings.agreeingEstimates = 3;
    settings.beatCountTolerance = 0.02;
    settings.movementFactor = 3.0;
    return settings;
}

struct EvidenceCase {
    std::string name;
    TraceSpec spec;
    double each = 2.0; // how far one estimate may be from the mean rate
};

class PulseRateTrackerEvidence : public ::testing::TestWithParam<EvidenceCase> {};

// Where the spectrum alone misleads or gives up, the beats and the levels
// decide: every accepted estimate is the true rate, and enough are accepted
// for a measurement to finish.
TEST_P(PulseRateTrackerEvidence, AcceptedEstimatesAreTheTrueRate)
{
    const auto& param = GetParam();
    const Replay result = replay(makeTrace(param.spec), checkedSettings());
    ASSERT_GE(result.accepted.size(), 30u) << "too few estimates accepted; last check "
                                           << pulseCheckName(result.checks.back());
    for (std::size_t i = 0; i < result.accepted.size(); ++i)
        EXPECT_NEAR(result.accepted[i], param.spec.bpm, param.each) << "at " << result.acceptedAtSeconds[i] << " s";
    EXPECT_NEAR(median(result.accepted), param.spec.bpm, 1.0);
}

std::vector<EvidenceCase> evidenceCases()
{
    std::vector<EvidenceCase> cases;
    // Each breath swings the intervals by a quarter (0.63-1.05 s): the
    // spectrum's peak is a sideband and the intervals fail the regularity
    // test, but every beat is there to count. The first, short windows hold
    // a breath or two, whose own mean rate is a few beats off the whole's.
    TraceSpec arrhythmia;
    arrhythmia.bpm = 76;
    arrhythmia.arrhythmia = 0.25;
    arrhythmia.seconds = 60;
    cases.push_back({"sinusArrhythmia76", arrhythmia, 4.0});
    arrhythmia.bpm = 60;
    arrhythmia.breathing = 0.3;
    cases.push_back({"sinusArrhythmiaAndBreathing60", arrhythmia, 4.0});
    // A peak at half the rate (every second beat small) or a strong second
    // harmonic (a deep dicrotic wave): the count does not pull them astray.
    TraceSpec halfRate;
    halfRate.bpm = 100;
    halfRate.alternate = 0.45;
    halfRate.seconds = 60;
    cases.push_back({"halfRatePeak100", halfRate});
    TraceSpec notch;
    notch.bpm = 48;
    notch.notch = 0.8;
    notch.seconds = 60;
    cases.push_back({"strongDicroticNotch48", notch});
    // Red at the top of its range, only its dips below it; green beats clearly.
    TraceSpec saturatedRed;
    saturatedRed.bpm = 80;
    saturatedRed.redLevel = 255.3;
    saturatedRed.redCeiling = 255.0;
    saturatedRed.seconds = 60;
    cases.push_back({"saturatedRedGreenPulse80", saturatedRed});
    // The finger shakes for 2 s over a weak pulse, without a jump of the
    // level: windows holding the shake are dropped and the estimate starts
    // again after it.
    TraceSpec shake;
    shake.bpm = 72;
    shake.pulse = 0.3;
    shake.burstAtSeconds = 25;
    shake.burst = 6;
    shake.seconds = 60;
    cases.push_back({"movementBurstOverWeakPulse72", shake});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Traces, PulseRateTrackerEvidence, ::testing::ValuesIn(evidenceCases()),
                         [](const auto& info) { return info.param.name; });

// After the shake nothing is accepted until a whole minimum of frames has
// come since it: no window averages across it, and each estimate says it
// read only the frames after it (what the grade and the reference cover).
TEST(PulseRateTrackerTest, RestartsAfterAMovementBurst)
{
    TraceSpec shake;
    shake.bpm = 72;
    shake.pulse = 0.3;
    shake.burstAtSeconds = 25;
    shake.burst = 6;
    shake.seconds = 60;
    const Replay result = replay(makeTrace(shake), checkedSettings());
    const double minimum = checkedSettings().minimumFrames / kRate;
    const int window = checkedSettings().windowFrames;
    int after = 0;
    for (std::size_t i = 0; i < result.acceptedAtSeconds.size(); ++i) {
        const double at = result.acceptedAtSeconds[i];
        EXPECT_FALSE(at > 25.0 && at < 25.0 + minimum) << "accepted at " << at << " s, with the shake in the window";
        after += at > 27.0 ? 1 : 0;
        const double readFrom = at - result.acceptedFramesRead[i] / kRate;
        if (at <= 25.0) {
            EXPECT_EQ(result.acceptedFramesRead[i], std::min(window, static_cast<int>(std::lround(at * kRate)))) << at;
        } else if (at < 25.0 + window / kRate) {
            EXPECT_GE(readFrom, 25.0) << "accepted at " << at << " s, read from " << readFrom << " s";
        }
    }
    EXPECT_GE(after, 20);
    EXPECT_NE(std::find(result.checks.begin(), result.checks.end(), PulseCheck::Moved), result.checks.end());
}

} // namespace
} // namespace lumitra::processing
