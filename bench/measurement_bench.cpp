#include "evaluation/NoHistoryRecorder.h"
#include "measurement/MeasurementRun.h"
#include "platform/foundation/Resources.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
#include "platform/camera/RecordingCaptureDevice.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumitra;


// A whole measurement of the bundled sample on the virtual clock: decoding,
// frame reduction, both estimators, acceptance. The counter "speedup" is
// clock seconds measured per wall-clock second.
void BM_measureBundledSample(benchmark::State& state)
{
    tuning::TuningSettings settings;
    tuning::loadAllSettings(settings, platform::foundation::Resources::directory(), tuning::deviceRowFor(tuning::hostMachineIdentifier()));
    // Keeps the stores out of the timing: only the measurement itself runs.
    evaluation::NoHistoryRecorder recorder;
    double clockSeconds = 0;
    for (auto _ : state) {
        measurement::MeasurementRunOptions options;
        options.source = std::make_shared<platform::camera::RecordingCaptureDevice>(platform::foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4");
        options.recorder = &recorder;
        const auto report = measurement::runMeasurement(options, settings);
        clockSeconds += report.seconds;
        benchmark::DoNotOptimize(report);
    }
    state.counters["clock_s"] = clockSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = benchmark::Counter(clockSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_measureBundledSample)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
