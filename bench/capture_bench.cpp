/*
 * Times the way from a camera frame to its colour levels, in parts and as a whole. Two benchmarks
 * reduce one rendered fingertip frame again and again. Two more work through the bundled sample
 * video, first decoding alone and then the capture path up to a sink that adds up the red levels.
 * The sample benchmarks also report frames per iteration.
 */
#include "capture/FrameReduction.h"
#include "tuning/TuningFields.h"
#include "capture/FrameLevelsSink.h"
#include "capture/VideoProcessing.h"
#include "platform/foundation/Resources.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/FingertipModel.h"
#include "platform/foundation/Log.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/media/VideoFileDecoder.h"
#include "platform/queue/VirtualClockQueue.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace lumitra;

platform::media::BgraImage fingertipFrame()
{
    platform::media::BgraImage frame(192, 144);
    platform::camera::FingertipModel(platform::camera::FingertipParameters{}).render(5.0, 75, true, frame);
    return frame;
}

void BM_GridReduction(benchmark::State& state)
{
    // Rendered once before the loop, so drawing the frame is not part of the time.
    platform::media::BgraImage frame = fingertipFrame();
    std::vector<int> grids = {6, 7, 10, 11};
    // The argument is the number of grid sizes: 16 takes the sizes 1 to 16, and other values keep
    // the four above.
    if (state.range(0) == 16)
        grids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    capture::GridReduction reduction;
    for (auto _ : state)
        benchmark::DoNotOptimize(reduction.reduce(frame, grids));
}
BENCHMARK(BM_GridReduction)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_WholeFrameReduction(benchmark::State& state)
{
    platform::media::BgraImage frame = fingertipFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(capture::wholeFrameReduction(frame));
}
BENCHMARK(BM_WholeFrameReduction)->Unit(benchmark::kMicrosecond);

std::filesystem::path sample() { return platform::foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4"; }

// The bare decode of every frame of the bundled sample, as `ffmpeg -i SAMPLE
// -f null -` does it.
void BM_DecodeSample(benchmark::State& state)
{
    std::int64_t frames = 0;
    for (auto _ : state) {
        std::string error;
        // A decoder is read to its end, so each iteration opens a new one, and the opening is part
        // of the time.
        auto decoder = platform::media::VideoFileDecoder::open(sample(), error);
        if (!decoder) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (decoder->decodeNextFrame())
            ++frames;
    }
    // The count runs over all iterations and is divided by them here: 10 rounds of 300 frames
    // would show 300.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodeSample)->Unit(benchmark::kMillisecond);

// The whole camera path over the sample on the virtual clock: decode, keep
// 15 frames a second, convert to BGRA, grid reduction, delegate.
void BM_DecodeAndReduceSample(benchmark::State& state)
{
    tuning::TuningSettings settings;
    // The same four grid sizes as in BM_GridReduction with argument 4.
    settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{{"grids", {6, 7, 10, 11}}}));
    struct Sum final : capture::FrameLevelsSink {
        double red = 0;
        std::int64_t frames = 0;
        void takeLevels(const capture::FrameLevels& levels) override
        {
            red += levels.red;
            ++frames;
        }
    } sum;
    // Device, queue and camera are made anew each round, so every round starts from a fresh device
    // on the sample. The sink lives outside the loop and adds up over the rounds. The camera is
    // declared last and so is destroyed before the queue and the platform it was built with.
    for (auto _ : state) {
        platform::camera::FixedCameraPlatform cameras({std::make_shared<platform::camera::RecordingCaptureDevice>(sample())});
        platform::queue::VirtualClockQueue queue;
        capture::VideoProcessing camera(cameras, settings, queue, "iphone6");
        camera.setLevelsSink(&sum);
        if (!camera.startRecording()) {
            state.SkipWithError("the sample cannot be opened");
            return;
        }
        queue.run();
        camera.stopRecording();
    }
    benchmark::DoNotOptimize(sum.red);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(sum.frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodeAndReduceSample)->Unit(benchmark::kMillisecond);

} // namespace
