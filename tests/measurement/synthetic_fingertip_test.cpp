/*
 * Checks a modelled fingertip picture on its own and then as a source for the measuring path.
 * There, a capture device is driven through video processing on a virtual clock, a sink stores the
 * levels of each frame, and the collected pulse trace goes to the heart-rate estimator once
 * recording has stopped. A recorded video, a precomputed colour trace and a synthetic device all
 * take this path, and each must yield its known rate and an exact frame count.
 */
#include "capture/VideoProcessing.h"
#include "tuning/TuningFields.h"
#include "measurement/MeasurementTraces.h"
#include "platform/foundation/Resources.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/FingertipModel.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "processing/HeartrateProcessing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lumitra::measurement {
namespace {

TEST(FingertipModel, IsReproducibleForItsSeedAndDiffersForAnother)
{
    platform::camera::FingertipParameters parameters;
    parameters.seed = 7;
    const platform::camera::FingertipModel model(parameters);
    platform::media::BgraImage first(192, 144), again(192, 144), otherSeed(192, 144);
    model.render(3.2, 48, true, first);
    model.render(1.0, 15, true, again); // order does not matter
    // The buffer still holds the picture of second 1.0, so equality also needs the old pixels to
    // be overwritten.
    model.render(3.2, 48, true, again);
    parameters.seed = 8;
    platform::camera::FingertipModel(parameters).render(3.2, 48, true, otherSeed);
    const std::size_t bytes = first.bytesPerRow() * 144;
    EXPECT_EQ(std::memcmp(first.baseAddress(), again.baseAddress(), bytes), 0);
    EXPECT_NE(std::memcmp(first.baseAddress(), otherSeed.baseAddress(), bytes), 0);
}

TEST(FingertipModel, PulsesAtItsRateWithADicroticNotch)
{
    platform::camera::FingertipParameters parameters;
    parameters.heartrateBpm = 60;
    // Breathing and settling are set to zero because a change that does not repeat every second
    // would break the comparison of t with t + 1.
    parameters.breathingDepth = 0;
    parameters.settlingSeconds = 0;
    const platform::camera::FingertipModel model(parameters);
    // One beat a second: the levels repeat after a second.
    for (double t = 0; t < 1; t += 0.05) {
        double r1, g1, b1, r2, g2, b2;
        model.levelsAt(t, r1, g1, b1);
        model.levelsAt(t + 1, r2, g2, b2);
        EXPECT_NEAR(r1, r2, 1e-9);
        EXPECT_NEAR(b1, b2, 1e-9);
    }
    // Over one beat the blood volume rises, falls into the notch, rises to
    // the smaller wave and falls again: two maxima with a minimum between.
    int maxima = 0;
    // Both neighbours are sampled too, so i runs from 1 to 998 and the phase stays between 0 and
    // 0.999, within one beat.
    for (int i = 1; i < 999; ++i) {
        const double before = platform::camera::FingertipModel::pulseShape((i - 1) / 1000.0);
        const double here = platform::camera::FingertipModel::pulseShape(i / 1000.0);
        const double after = platform::camera::FingertipModel::pulseShape((i + 1) / 1000.0);
        // The comparison adds 1 or 0. It is strict on both sides, so a flat stretch of equal
        // samples would not count as a maximum.
        maxima += here > before && here > after;
    }
    EXPECT_EQ(maxima, 2);
}

// The camera path from a source to the heart-rate estimator.
float heartrateThroughTheCamera(std::shared_ptr<platform::camera::CaptureDevice> device, std::size_t& frames)
{
    tuning::TuningSettings settings;
    settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{{"grids", {6, 7, 10, 11}}}));
    settings.setHeartrate(tuning::heartrateTuningFrom(
        nlohmann::json{{"rawDataSize", 256}, {"minimumBpm", 40}, {"TTValidPercent", 40}, {"TTMaxDistance", 5}}));
    MeasurementTraces data(settings);
    platform::camera::FixedCameraPlatform cameras({device});
    platform::queue::VirtualClockQueue queue;
    capture::VideoProcessing camera(cameras, settings, queue, "iphone6");
    struct Store final : capture::FrameLevelsSink {
        MeasurementTraces& data;
        capture::VideoProcessing& camera;
        Store(MeasurementTraces& d, capture::VideoProcessing& c) : data(d), camera(c) {}
        void takeLevels(const capture::FrameLevels& levels) override
        {
            // The sink advances the camera's counter itself, once for each frame delivered and
            // before its levels are stored.
            camera.setCounter(camera.counter() + 1);
            data.addRedValue(levels.red);
            data.addGreenValue(levels.green);
            data.addBlueValue(levels.blue);
            data.addPulseValue(levels.pulse);
        }
    } store(data, camera);
    // The sink is passed by address, so store has to stay alive while frames are delivered. It is
    // set before the start so that no early frame is missed.
    camera.setLevelsSink(&store);
    // A failed start returns 0, far outside the tolerance of the callers, and leaves frames at its
    // previous value.
    if (!camera.startRecording())
        return 0;
    device->lockForConfiguration();
    device->setTorchMode(platform::camera::TorchMode::On);
    device->unlockForConfiguration();
    // The torch is switched on before the queue runs. The trace is read only after the run and the
    // stop, so the estimator sees the whole recording at once.
    queue.run();
    camera.stopRecording();
    frames = data.pulseValues().size();
    processing::HeartrateProcessing heartrate(settings.heartrate());
    return heartrate.calculateHeartrate(data.pulseValues()).heartrate;
}

TEST(FingertipModel, TheBundledSampleAndAFingertipTraceGiveTheirHeartRate)
{
    std::size_t frames = 0;
    const auto sample = platform::foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4";
    EXPECT_NEAR(heartrateThroughTheCamera(std::make_shared<platform::camera::RecordingCaptureDevice>(sample), frames), 72.0f, 3.0f);
    EXPECT_EQ(frames, 900u) << "60 s at 15 frames a second";

    platform::camera::FingertipParameters parameters;
    parameters.heartrateBpm = 96;
    const platform::camera::FingertipModel model(parameters);
    std::vector<platform::media::MeanColour> trace;
    // 1200 samples spaced 1/30 s apart make 40 s of signal; at 15 delivered frames a second that
    // gives the 600 frames expected below.
    for (int i = 0; i < 30 * 40; ++i) {
        double red, green, blue;
        model.levelsAt(i / 30.0, red, green, blue);
        trace.push_back({static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)});
    }
    EXPECT_NEAR(heartrateThroughTheCamera(std::make_shared<platform::camera::TraceCaptureDevice>("trace", trace), frames), 96.0f, 3.0f);
    EXPECT_EQ(frames, 600u);

    EXPECT_NEAR(heartrateThroughTheCamera(std::make_shared<platform::camera::SyntheticCaptureDevice>(parameters, 30.0), frames), 96.0f,
                3.0f);
    EXPECT_EQ(frames, 450u);
}

} // namespace
} // namespace lumitra::measurement
