/*
 * Times the signal processing on made-up pulse traces: heart rate, both SpO2 algorithms, the
 * calibrated SpO2 estimate, the pulse-rate tracker, and the detrend and median helpers. Most
 * inputs come from pulseTrace, directly or through Fixture, which also holds the settings; the
 * tracker gets three colour traces of its own. Inputs are built before the loop, and two
 * benchmarks also report heap allocations per call.
 */
#include "bench/AllocationCounter.h"
#include "measurement/MeasurementTraces.h"
#include "tuning/TuningSettings.h"
#include "tuning/TuningFields.h"
#include "processing/CalibratedSpo2.h"
#include "processing/HeartrateProcessing.h"
#include "processing/PulseRateTracker.h"
#include "processing/Spo2Processing.h"
#include "processing/VectorUtils.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace lumitra;

// A pulse trace with a little deterministic noise, long enough for any window.
std::vector<float> pulseTrace(size_t length)
{
    std::vector<float> trace(length);
    unsigned state = 12345;
    for (size_t i = 0; i < length; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
        // every run. The 15 bits taken from the state become a value from -0.5 to just under 0.5.
        state = state * 1103515245u + 12345u;
        const double noise = static_cast<double>(state >> 16 & 0x7fff) / 32768.0 - 0.5;
        // 1.2 beats a second at 15 frames a second is 72 bpm, or 12.5 frames a beat. The pulse
        // swings by 3 around 200, with noise of up to 0.15 and a drift of 0.01 a frame, about 10
        // over 1,024 frames.
        trace[i] = static_cast<float>(200.0 + 3.0 * std::sin(2.0 * std::numbers::pi * 1.2 * static_cast<double>(i) / 15.0) +
                                      0.3 * noise + 0.01 * static_cast<double>(i));
    }
    return trace;
}

struct Fixture {
    tuning::TuningSettings settings;
    // Built from settings, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    measurement::MeasurementTraces data{settings};

    // The window goes to the heart-rate settings only; SpO2 keeps its own size of 90. Settings are
    // filled in before the first value is added, and the 1,024 values are enough for the largest
    // window timed here.
    explicit Fixture(int window, bool newAlgorithm = false)
    {
        settings.setHeartrate(tuning::heartrateTuningFrom(nlohmann::json{
            {"rawDataSize", window}, {"minimumBpm", 40}, {"TTValidPercent", 40}, {"TTMaxDistance", 5}}));
        settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{
            {"useNewAlgorithm", newAlgorithm}, {"useTrend", true}, {"rawDataSize", 90}}));
        const auto trace = pulseTrace(1024);
        for (float value : trace) {
            data.addRedValue(value);
            // Green and blue are scaled copies of red, so 200 becomes 60 and 20, and the three
            // colours have the same swing relative to their level.
            data.addGreenValue(value * 0.3f);
            data.addBlueValue(value * 0.1f);
            data.addPulseValue(value);
        }
    }
};

void BM_calculateHeartrate(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    processing::HeartrateProcessing processing(fixture.settings.heartrate());
    // Read after the set-up, so that the allocations of the fixture do not count towards the
    // calls.
    const long long before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(processing.calculateHeartrate(fixture.data.pulseValues()));
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_calculateHeartrate)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_calculateSpo2(benchmark::State& state)
{
    const bool newAlgorithm = state.range(0) != 0;
    Fixture fixture(256, newAlgorithm);
    processing::Spo2Processing processing(fixture.settings.spo2(), "iphone6");
    const processing::ColourTraces traces{fixture.data.rawRedValues(), fixture.data.rawGreenValues(), fixture.data.rawBlueValues()};
    for (auto _ : state)
        benchmark::DoNotOptimize(processing.calculateSpo2(traces, nullptr));
    state.SetLabel(newAlgorithm ? "new algorithm, detrended" : "old algorithm");
}
// One update of the pulse-rate tracker on three colour traces of 1024
// frames of a 72 bpm pulse (a steep dip, a slow return), at the window in
// the argument: the whole path of an accepted estimate.
void BM_pulseRateUpdate(benchmark::State& state)
{
    std::vector<float> red, green, blue;
    unsigned seed = 12345;
    for (int i = 0; i < 1024; ++i) {
        // Position within the beat, from 0 to just under 1: frame 10 is at 0.8, and frame 13, at
        // 1.04 beats, is back at 0.04.
        const double phase = std::fmod(i * 1.2 / 15.0, 1.0);
        // The dip grows in a straight line to 1 over the first 12% of the beat, then fades: 0.33
        // at phase 0.04, 1 at 0.12, 0.14 at 0.52 and about 0.01 at the end.
        const double dip = phase < 0.12 ? phase / 0.12 : std::exp(-(phase - 0.12) / 0.2);
        seed = seed * 1103515245u + 12345u;
        const double noise = 0.05 * (static_cast<double>(seed >> 16 & 0x7fff) / 32768.0 - 0.5);
        red.push_back(static_cast<float>(240.0 - dip + noise));
        green.push_back(static_cast<float>(60.0 - 4.0 * dip + noise));
        blue.push_back(static_cast<float>(30.0 - 2.0 * dip + noise));
    }
    processing::PulseRateSettings settings;
    settings.windowFrames = static_cast<int>(state.range(0));
    processing::PulseRateTracker tracker(settings);
    // Runs one update fewer than the agreeing estimates asked for, so that the checked update
    // below completes the number. With 3 asked for, two run here and the third is checked.
    for (int i = 1; i < settings.agreeingEstimates; ++i)
        tracker.update(red, green, blue);
    // A difference of 0 or less is taken as no accepted estimate. The benchmark then reports the
    // name of the failed check, rather than the time of a path that ended early.
    if (tracker.update(red, green, blue).diffPercent <= 0.0f)
        state.SkipWithError(processing::pulseCheckName(tracker.check()));
    // Counted from here, what the tracker allocated during its first updates stays out of the
    // figure.
    const long long before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.update(red, green, blue));
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_pulseRateUpdate)->Arg(150)->Arg(192)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_calibratedSpo2(benchmark::State& state)
{
    Fixture fixture(256);
    processing::CalibratedSpo2Settings settings;
    settings.redSwing = state.range(0) != 0 ? processing::RedSwing::AlongPulse : processing::RedSwing::Spread;
    processing::CalibratedSpo2 estimator{settings};
    const auto& data = fixture.data;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimator.estimate(data.rawRedValues(), data.rawGreenValues(), data.rawBlueValues()));
}
// 0: the spread of each colour, 1: the swings along the pulse
BENCHMARK(BM_calibratedSpo2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The argument sets useNewAlgorithm in the fixture: 0 for the old algorithm, 1 for the new one.
BENCHMARK(BM_calculateSpo2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_detrend256(benchmark::State& state)
{
    const auto trace = pulseTrace(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(processing::detrend(trace, true));
}
BENCHMARK(BM_detrend256)->Unit(benchmark::kMicrosecond);

void BM_median256(benchmark::State& state)
{
    // Const, so each round gets the same unsorted values; sorted in place, the trace would make
    // later rounds a different task.
    const auto trace = pulseTrace(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(processing::medianOf(trace));
}
BENCHMARK(BM_median256)->Unit(benchmark::kMicrosecond);

} // namespace
