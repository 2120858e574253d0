#include "measurement/MeasurementRun.h"
#include "measurement/MeasurementServices.h"
#include "measurement/Resources.h"
#include "measurement/TuningSettings.h"
#include "platform/Log.h"
#include "platform/RecordingCaptureDevice.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumitra;

// Keeps the stores out of the timing: only the measurement itself runs.
class DiscardingRecorder final : public MeasurementRecorder {
public:
    void saveHeartrate(double, double, std::chrono::system_clock::time_point, const LabelFlags&) override {}
    void setLastHeartrate(float) override {}
    void setLastSpo2(float) override {}
    void writeHeartrateToHealth(double) override {}
    void writeSpo2ToHealth(double) override {}
    void recordSignificantEvent() override {}
};

// A whole measurement of the bundled sample on the virtual clock: decoding,
// frame reduction, both estimators, acceptance. The counter "speedup" is
// clock seconds measured per wall-clock second.
void BM_measureBundledSample(benchmark::State& state)
{
    Log::setLevel(LogLevel::Warning);
    Utils::loadAllSettings();
    DiscardingRecorder recorder;
    double clockSeconds = 0;
    for (auto _ : state) {
        MeasurementRunOptions options;
        options.source = std::make_shared<RecordingCaptureDevice>(Resources::directory() / "samples" / "fingertip-72bpm.mp4");
        options.recorder = &recorder;
        const auto report = runMeasurement(options, TuningSettings::shared());
        clockSeconds += report.seconds;
        benchmark::DoNotOptimize(report);
    }
    state.counters["clock_s"] = clockSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = benchmark::Counter(clockSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_measureBundledSample)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
