#include "capture/VideoProcessing.h"
#include "tuning/TuningFields.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/foundation/CapturingLogSink.h"
#include "testing/LogCapture.h"
#include "platform/media/FrameTiming.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumitra::capture {
namespace {

using testing::RecordingLevelsSink;
using testing::ScriptedCaptureDevice;
using std::chrono::seconds;

// Goes through the JSON parser, so the tests use settings built from the same keys as a tuning
// row.
tuning::CameraTuning cameraRow(int exposure, int whiteBalance, int focus, int flash, bool boost)
{
    return tuning::cameraTuningFrom(nlohmann::json{{"exposureMode", exposure},
                                           {"whiteBalanceMode", whiteBalance},
                                           {"focusMode", focus},
                                           {"flashMode", flash},
                                           {"automaticallyEnablesLowLightBoostWhenAvailable", boost}});
}

// One camera object on its own queue, cameras, settings and log.
class VideoProcessingTest : public ::testing::Test {
protected:
    // Gives every test a complete set of tuning values before a camera is made; tests that need
    // other modes replace the camera row.
    VideoProcessingTest()
    {
        settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{{"grids", {6, 7, 10, 11}}}));
        settings.setCamera(cameraRow(2, 2, 2, 1, true));
    }

    // The model key decides how frames are reduced: "iphone4" takes the whole-frame path. The
    // camera gets a plain pointer to the sink, so the fixture owns the sink, and it outlives the
    // camera held in the test body. A second call replaces the sink, so only one camera from here
    // can be in use at a time.
    std::unique_ptr<VideoProcessing> makeCamera(std::string modelKey = "iphone6")
    {
        auto camera = std::make_unique<VideoProcessing>(cameras, settings, queue, modelKey);
        delegate = std::make_unique<RecordingLevelsSink>(queue, camera.get());
        camera->setLevelsSink(delegate.get());
        return camera;
    }

    // Keeps the order of the log, which lets a test compare a whole sequence of lines at once.
    std::vector<std::string> linesStartingWith(const std::vector<std::string>& prefixes) const
    {
        std::vector<std::string> result;
        for (const auto& line : log->lines())
            for (const auto& prefix : prefixes)
                if (line.starts_with(prefix)) {
                    result.push_back(line);
                    // A line that matches two prefixes is still taken once.
                    break;
                }
        return result;
    }

    // Settings, cameras and queue are declared before the sink, so they are destroyed after it.
    tuning::TuningSettings settings;
    platform::camera::FixedCameraPlatform cameras;
    platform::queue::VirtualClockQueue queue;
    testing::LogCapture log{platform::foundation::LogLevel::Debug};
    std::unique_ptr<RecordingLevelsSink> delegate;
};

// A device with default capabilities and no scripted frames, enough where only name and type
// matter.
std::shared_ptr<ScriptedCaptureDevice> scripted(std::string name, platform::camera::CaptureDeviceType type)
{
    return std::make_shared<ScriptedCaptureDevice>(std::move(name), type);
}

// Its type is telephoto, the preferred one, so only its position can keep it from being chosen.
class FrontCamera final : public platform::camera::ConfigurableCaptureDevice {
public:
    FrontCamera() : platform::camera::ConfigurableCaptureDevice("front", platform::camera::CaptureDeviceType::TelephotoCamera, platform::camera::CaptureDevicePosition::Front, {}) {}
    bool openInput(std::string&) override { return true; }
    bool startStream(platform::media::FrameSize, platform::queue::MainQueue&, platform::camera::FrameStreamSink&, std::string&) override { return true; }
    void stopStream() override {}
};

// The devices are listed in the order they are added, because that order decides between two
// wide-angle cameras: the later one wins. A dual camera is not accepted from discovery, even when
// it is the sole one at the back.
TEST_F(VideoProcessingTest, BackFacingCameraPrefersTelephotoElseTheLastWideAngle)
{
    using T = platform::camera::CaptureDeviceType;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, T>> devices;
        const char* expected; // "" for none
    };
    const std::vector<Case> cases = {
        {"telephoto and wide-angle", {{"wide", T::WideAngleCamera}, {"tele", T::TelephotoCamera}}, "tele"},
        {"telephoto first", {{"tele", T::TelephotoCamera}, {"wide", T::WideAngleCamera}}, "tele"},
        {"only wide-angle", {{"wide 1", T::WideAngleCamera}, {"wide 2", T::WideAngleCamera}}, "wide 2"},
        {"dual and wide-angle", {{"dual", T::DualCamera}, {"wide", T::WideAngleCamera}}, "wide"},
        {"only dual", {{"dual", T::DualCamera}}, ""},
        {"none", {}, ""},
    };
    for (const auto& c : cases) {
        // A platform for each case, as devices added to the fixture's would pile up from case to
        // case.
        platform::camera::FixedCameraPlatform platform;
        platform.addDevice(std::make_shared<FrontCamera>()); // a front camera is never chosen
        for (const auto& [name, type] : c.devices)
            platform.addDevice(scripted(name, type));
        VideoProcessing camera(platform, settings, queue, "iphone6");
        const auto chosen = camera.backFacingCamera();
        EXPECT_EQ(chosen ? chosen->localizedName() : "", c.expected) << c.what;
    }

    // Without discovery the platform's default device is taken whatever its type: the dual camera
    // refused above is chosen here.
    platform::camera::FixedCameraPlatform withoutDiscovery;
    withoutDiscovery.setHasDeviceDiscovery(false);
    withoutDiscovery.addDevice(scripted("default", T::DualCamera));
    VideoProcessing camera(withoutDiscovery, settings, queue, "iphone6");
    ASSERT_TRUE(camera.backFacingCamera());
    EXPECT_EQ(camera.backFacingCamera()->localizedName(), "default");
}

// The same camera object is started twice, which shows that each start looks for a device anew and
// replaces the earlier problem.
TEST_F(VideoProcessingTest, StartFailsAndSaysWhyWithoutCameraOrTorch)
{
    auto camera = makeCamera();
    EXPECT_FALSE(camera->startRecording());
    EXPECT_EQ(camera->startProblem(), CameraStartProblem::NoCamera);

    platform::camera::CaptureCapabilities noTorch;
    noTorch.torch = false;
    // It lasts 10 s, so queue.run() below comes to an end even if the stream had been started by
    // mistake.
    auto device = std::make_shared<platform::camera::SyntheticCaptureDevice>(platform::camera::FingertipParameters{}, 10.0, noTorch);
    cameras.addDevice(device);
    EXPECT_FALSE(camera->startRecording());
    EXPECT_EQ(camera->startProblem(), CameraStartProblem::NoTorch);
    queue.run();
    EXPECT_TRUE(delegate->calls.empty()) << "no frames after a failed start";
    // The torch is checked before the device is configured, so a refused device keeps its modes.
    EXPECT_EQ(log->countPrefix("setting "), 0u) << "no camera modes applied";
}

// The whole list of lines is compared, so a missing, extra or misplaced line fails the case. With
// nothing supported there are four lines and not five: an unsupported exposure mode is passed over
// without a message.
TEST_F(VideoProcessingTest, CameraModesAreAppliedAndLoggedInOrder)
{
    struct Case {
        const char* what;
        platform::camera::CaptureCapabilities capabilities;
        std::vector<std::string> lines;
    };
    platform::camera::CaptureCapabilities all;
    all.lowLightBoost = true;
    platform::camera::CaptureCapabilities none;
    none.exposureModes = {};
    none.whiteBalanceModes = {};
    none.focusModes = {};
    none.autoFocusRangeRestriction = false;
    none.lowLightBoost = false;
    const std::vector<Case> cases = {
        {"everything supported", all,
         {"setting exposure: 2", "setting whitebalance: 2", "setting focusMode: 2",
          "setting autoFocusRangeRestriction: 1", "setting automaticallyEnablesLowLightBoostWhenAvailable=1"}},
        {"nothing supported", none,
         {"Device does not support whitebalance: 2", "Device does not support focusMode: 2",
          "Device does not support autoFocusRangeRestriction: 1",
          "Device does not support automaticallyEnablesLowLightBoostWhenAvailable: 1"}},
    };
    for (const auto& c : cases) {
        // The cases share one log, so earlier lines must go before the list is compared.
        log->clear();
        platform::camera::FixedCameraPlatform platform;
        auto device = std::make_shared<ScriptedCaptureDevice>("camera", platform::camera::CaptureDeviceType::WideAngleCamera, c.capabilities);
        platform.addDevice(device);
        settings.setCamera(cameraRow(2, 2, 2, 1, true));
        VideoProcessing camera(platform, settings, queue, "iphone6");
        EXPECT_TRUE(camera.startRecording()) << c.what;
        EXPECT_EQ(linesStartingWith({"setting ", "Device does not support "}), c.lines) << c.what;
        EXPECT_FALSE(device->isLockedForConfiguration()) << "unlocked after configuring";
        // The queue belongs to the fixture and outlives this camera and its platform, so the
        // stream is ended before they go.
        camera.stopRecording();
    }
}

TEST_F(VideoProcessingTest, SupportedModesTakeEffectAndUnsupportedOnesLeaveTheModeAlone)
{
    platform::camera::CaptureCapabilities capabilities;
    // The row below asks for exposure 1, which this list lacks; its other modes are supported.
    capabilities.exposureModes = {0, 2}; // no automatic-once exposure
    auto device = std::make_shared<ScriptedCaptureDevice>("camera", platform::camera::CaptureDeviceType::WideAngleCamera, capabilities);
    cameras.addDevice(device);
    settings.setCamera(cameraRow(1, 0, 1, 2, false));
    auto camera = makeCamera();
    ASSERT_TRUE(camera->startRecording());
    EXPECT_EQ(device->exposureMode(), platform::camera::CaptureMode::kContinuousAutomatic) << "unchanged";
    // The refused exposure mode leaves no "setting" line either, in keeping with the unchanged
    // value.
    EXPECT_EQ(log->countPrefix("setting exposure"), 0u);
    EXPECT_EQ(device->whiteBalanceMode(), 0);
    EXPECT_EQ(device->focusMode(), 1);
    // This is the row's fourth number, flashMode, which is applied as the focus range restriction:
    // 1 in the test above, 2 here.
    EXPECT_EQ(device->autoFocusRangeRestriction(), 2);
}

// Checks the rate line on a stream of exact length: 20 s at 15 frames a second are 300 frames.
TEST_F(VideoProcessingTest, ThreeHundredFramesOverTwentySecondsLogFifteenFps)
{
    // No duration is given, so the stream has no end and the queue must be run for a set time;
    // run() would not return.
    auto device = std::make_shared<platform::camera::SyntheticCaptureDevice>(platform::camera::FingertipParameters{}, std::nullopt);
    cameras.addDevice(device);
    auto camera = makeCamera();
    // Moves the clock away from 0 before the start. A rate counted from the queue's beginning
    // would be 300 / 25 = 12 fps and not 15.
    queue.runFor(seconds(5)); // the camera's start time is what counts
    ASSERT_TRUE(camera->startRecording());
    EXPECT_EQ(camera->counter(), 0);
    EXPECT_EQ(camera->framedrops(), 0);
    queue.runFor(seconds(20));
    EXPECT_EQ(camera->counter(), 300);
    // Switches the torch on by hand, so that finding it off afterwards proves that stopRecording()
    // did it.
    camera->videoDevice()->lockForConfiguration();
    camera->videoDevice()->setTorchMode(platform::camera::TorchMode::On);
    camera->videoDevice()->unlockForConfiguration();
    camera->stopRecording();
    EXPECT_EQ(log->count("seconds: 20.000000, frames 300, framedrops 0, fps: 15.000000"), 1u);
    EXPECT_EQ(device->torchMode(), platform::camera::TorchMode::Off);
    EXPECT_FALSE(camera->isStreaming());
    EXPECT_EQ(camera->after() - camera->before(), seconds(20));

    // Five more seconds would bring 75 further frames if the device were still streaming.
    queue.runFor(seconds(5));
    EXPECT_EQ(delegate->calls.size(), 300u) << "no frames after stopRecording";
    camera->stopRecording();
    EXPECT_EQ(log->countPrefix("seconds: "), 1u) << "a second stop reports nothing new";
}

// The number at the head of each step is how many drops come before its frame: 0, 1 and 2, so 3
// drops in all beside 3 frames.
TEST_F(VideoProcessingTest, DroppedFramesAreCountedAndLoggedWithoutTouchingTheCounter)
{
    // The three colour values are in the order blue, green, red, as the expectations below show.
    auto frame = testing::uniformImage(192, 144, 10, 20, 200);
    std::vector<ScriptedCaptureDevice::Step> steps = {{0, {frame, {}, {}}}, {1, {frame, {}, {}}}, {2, {frame, {}, {}}}};
    cameras.addDevice(std::make_shared<ScriptedCaptureDevice>("camera", platform::camera::CaptureDeviceType::WideAngleCamera,
                                                              platform::camera::CaptureCapabilities{}, steps));
    auto camera = makeCamera();
    ASSERT_TRUE(camera->startRecording());
    // Stops at the time of the first frame. The second step's drop has already been reported by
    // then, but its frame has not come.
    queue.runUntil(platform::media::FrameTiming::frameOffset(0));
    EXPECT_EQ(camera->counter(), 1);
    EXPECT_EQ(camera->framedrops(), 1);
    EXPECT_EQ(log->count("frame dropped: 1, counter: 1"), 1u);
    queue.run();
    EXPECT_EQ(camera->counter(), 3);
    EXPECT_EQ(camera->framedrops(), 3);
    // The third drop comes before the third frame, so the counter in the line is still 2.
    EXPECT_EQ(log->count("frame dropped: 3, counter: 2"), 1u);
    for (const auto& call : delegate->calls) {
        EXPECT_FLOAT_EQ(call.red, 200);
        // On this model green is the plain mean of the channel, 20. The iphone4 test gets 72 from
        // the same picture.
        EXPECT_FLOAT_EQ(call.green, 20);
        EXPECT_FLOAT_EQ(call.blue, 10);
        // The hr level equals red on this model.
        EXPECT_FLOAT_EQ(call.hr, 200);
    }

    // A new start counts from 0 again.
    ASSERT_TRUE(camera->startRecording());
    // Read before the queue runs again, so no frame of the new stream has been counted yet.
    EXPECT_EQ(camera->counter(), 0);
    EXPECT_EQ(camera->framedrops(), 0);
}

// Three steps hold a good frame, one that refuses its lock and another good frame. Two calls must
// arrive, which shows that the failed lock costs one frame and does not end the stream.
TEST_F(VideoProcessingTest, TheIphone4ReducesTheWholeFrameAndSkipsFramesItCannotLock)
{
    // The base address is null, so there are no pixels to read should the failed lock be ignored.
    class Unlockable final : public platform::media::PixelBuffer {
    public:
        bool lockBaseAddress() override { return false; }
        void unlockBaseAddress() override {}
        int width() const override { return 192; }
        int height() const override { return 144; }
        std::size_t bytesPerRow() const override { return 768; }
        const std::uint8_t* baseAddress() const override { return nullptr; }
    };
    auto frame = testing::uniformImage(192, 144, 10, 20, 200);
    std::vector<ScriptedCaptureDevice::Step> steps = {
        {0, {frame, {}, {}}}, {0, {std::make_shared<Unlockable>(), {}, {}}}, {0, {frame, {}, {}}}};
    cameras.addDevice(std::make_shared<ScriptedCaptureDevice>("camera", platform::camera::CaptureDeviceType::WideAngleCamera,
                                                              platform::camera::CaptureCapabilities{}, steps));
    auto camera = makeCamera("iphone4");
    ASSERT_TRUE(camera->startRecording());
    EXPECT_TRUE(camera->isIphone4());
    queue.run();
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_FLOAT_EQ(delegate->calls[0].red, 200);
    // A weighted brightness: 0.299 * 200 + 0.587 * 20 + 0.114 * 10 = 72.68, cut to 72.
    EXPECT_FLOAT_EQ(delegate->calls[0].green, 72);
    EXPECT_FLOAT_EQ(delegate->calls[0].blue, 10);
    // On the iphone4 the hr level is the green one, where the other model uses red.
    EXPECT_FLOAT_EQ(delegate->calls[0].hr, 72);
}

// Sixty samples at 30 Hz last 2 s and fill 30 slots, so every second sample is dropped. The values
// are chosen to be impossible for 8-bit pixels: a blue of 20.25 and reds that climb past 255.
TEST_F(VideoProcessingTest, ATraceAt30HzIsThinnedTo15AndBypassesThePixelPath)
{
    std::vector<platform::media::MeanColour> samples;
    for (int i = 0; i < 60; ++i)
        samples.push_back({200.0f + i, 30.0f + i * 0.5f, 20.25f});
    auto trace = std::make_shared<platform::camera::TraceCaptureDevice>("trace", samples);
    cameras.addDevice(trace);
    auto camera = makeCamera();
    ASSERT_TRUE(camera->startRecording());
    queue.run();
    ASSERT_EQ(delegate->calls.size(), 30u);
    EXPECT_EQ(camera->framedrops(), 30);
    for (std::size_t k = 0; k < delegate->calls.size(); ++k) {
        const auto& call = delegate->calls[k];
        EXPECT_EQ(call.time, platform::media::FrameTiming::frameOffset(static_cast<std::int64_t>(k)));
        // Call k carries sample 2k. Its red is 200 + 2k and its green 30 + 2k * 0.5 = 30 + k, so
        // the last call, k = 29, has red 258.
        EXPECT_FLOAT_EQ(call.red, 200.0f + 2 * k) << "sample " << 2 * k;
        EXPECT_FLOAT_EQ(call.green, 30.0f + k);
        EXPECT_FLOAT_EQ(call.blue, 20.25f);
        EXPECT_FLOAT_EQ(call.hr, call.red);
    }
    camera->stopRecording();
    EXPECT_EQ(log->count("seconds: 2.000000, frames 30, framedrops 30, fps: 15.000000"), 1u);
}

// At 29.97 Hz, sample i falls at slot 0.5005 * i. The last one, 299, gives 149.6, so 300 samples
// fill slots 0 to 149 and half of them are dropped.
TEST_F(VideoProcessingTest, ThinningFollowsTheSampleRate)
{
    struct Case {
        double rate;
        int samples;
        std::size_t delivered;
        int dropped;
    };
    // At 10 Hz every sample starts a new slot; at 60 Hz one in four does.
    for (const Case& c : std::vector<Case>{{15, 30, 30, 0}, {10, 30, 30, 0}, {60, 120, 30, 90}, {29.97, 300, 150, 150}}) {
        platform::camera::FixedCameraPlatform platform;
        platform.addDevice(std::make_shared<platform::camera::TraceCaptureDevice>("trace", std::vector<platform::media::MeanColour>(c.samples, {1, 2, 3}), c.rate));
        // Each case has its own platform, camera and sink, while the clock simply runs on; the
        // counts do not depend on when a case starts.
        VideoProcessing camera(platform, settings, queue, "iphone6");
        // Declared after the camera, whose address it takes, and therefore destroyed before it.
        RecordingLevelsSink receiver(queue, &camera);
        camera.setLevelsSink(&receiver);
        ASSERT_TRUE(camera.startRecording());
        queue.run();
        EXPECT_EQ(receiver.calls.size(), c.delivered) << c.rate << " Hz";
        EXPECT_EQ(camera.framedrops(), c.dropped) << c.rate << " Hz";
    }
}

// Uneven sample times show that slots are found from the recorded times and not from the sample's
// index. A slot is 66.67 ms long, so 62 ms is still in slot 0 and 70 ms is the first in slot 1.
TEST_F(VideoProcessingTest, ATimedTraceIsThinnedByItsOwnTimesAndTheObserverSeesEveryFrame)
{
    // Slots of 1/15 s: 0, 0, 0 | 1, 1 | 2 | (3 empty) | 4, 4 | 5.
    const std::vector<double> times = {0, 39, 62, 70, 130, 140, 300, 301, 334};
    platform::media::Trace timed;
    // The red value is 100 plus the index, so a delivered frame tells which sample it came from.
    for (std::size_t i = 0; i < times.size(); ++i)
        timed.samples.push_back({100.0f + static_cast<float>(i), 0, 0});
    timed.timesMs = times;
    // The sample rate of 90 must have no effect here, since the trace brings its own times.
    cameras.addDevice(std::make_shared<platform::camera::TraceCaptureDevice>("phone", timed, /*sampleRate=*/90.0));
    auto camera = makeCamera();
    struct Seen {
        double ms;
        float pulse;
        bool delivered;
    };
    std::vector<Seen> seen;
    // The observer gets the time from the source, in microseconds, while the sink below sees the
    // paced delivery time. The lambda refers to seen, so the queue must not run after that vector
    // is gone.
    camera->setFrameObserver([&](platform::queue::MainQueue::Duration time, const FrameLevels& levels, bool delivered) {
        seen.push_back({static_cast<double>(time.count()) / 1000.0, levels.red, delivered});
    });
    ASSERT_TRUE(camera->startRecording());
    queue.run();

    // Indices of the first sample in each occupied slot: 0, 70, 140, 300 and 334 ms. Slot 3 has no
    // sample and gets no frame.
    const std::vector<std::size_t> kept = {0, 3, 5, 6, 8};
    ASSERT_EQ(delegate->calls.size(), kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_FLOAT_EQ(delegate->calls[k].red, 100.0f + static_cast<float>(kept[k]));
        // Paced as the camera is, whatever the source's times.
        EXPECT_EQ(delegate->calls[k].time, platform::media::FrameTiming::frameOffset(static_cast<std::int64_t>(k)));
    }
    // Nine samples less the five kept. The empty slot does not count as a drop.
    EXPECT_EQ(camera->framedrops(), 4);
    ASSERT_EQ(seen.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_DOUBLE_EQ(seen[i].ms, times[i]);
        EXPECT_FLOAT_EQ(seen[i].pulse, 100.0f + static_cast<float>(i));
        EXPECT_EQ(seen[i].delivered, std::find(kept.begin(), kept.end(), i) != kept.end()) << i;
    }
}

TEST_F(VideoProcessingTest, ACameraThatCannotBeOpenedFailsTheStartAndSaysWhy)
{
    // The device can be added and chosen although its file does not exist; the failure shows when
    // the start opens it.
    cameras.addDevice(std::make_shared<platform::camera::RecordingCaptureDevice>("/nonexistent/recording.mp4"));
    auto camera = makeCamera();
    EXPECT_FALSE(camera->startRecording());
    // The line names the device first and then repeats the device's own error, which begins with
    // the full path.
    EXPECT_EQ(log->countPrefix("Cannot use the camera recording recording.mp4: /nonexistent/recording.mp4: no such file"), 1u);
    EXPECT_EQ(camera->startProblem(), CameraStartProblem::CannotOpen);
    camera->stopRecording(); // after a failed start: no rate line, no crash
    EXPECT_EQ(log->countPrefix("seconds: "), 0u);
}

TEST_F(VideoProcessingTest, RestartingWhileRunningDoesNotDoubleTheFrames)
{
    cameras.addDevice(std::make_shared<platform::camera::SyntheticCaptureDevice>(platform::camera::FingertipParameters{}, 2.0));
    auto camera = makeCamera();
    ASSERT_TRUE(camera->startRecording());
    queue.runFor(seconds(1));
    ASSERT_TRUE(camera->startRecording());
    queue.run();
    // One second of the first stream gives 15 calls, and the restart plays all 2 s again for 30.
    // Had the first stream gone on beside it, its remaining 15 frames would be added.
    EXPECT_EQ(delegate->calls.size(), 15u + 30u);
    // The counter begins again with the restart, while the sink has kept the calls of both
    // streams.
    EXPECT_EQ(camera->counter(), 30);
}

// No device has been chosen yet, so stopping must cope with a null one and has no rate to report.
TEST_F(VideoProcessingTest, StopRecordingBeforeAnyStartDoesNothingHarmful)
{
    auto camera = makeCamera();
    camera->stopRecording();
    EXPECT_EQ(log->countPrefix("seconds: "), 0u);
    EXPECT_EQ(camera->videoDevice(), nullptr);
}

// startRecording() leaves the torch off, so the first 3 s are dark. The light is switched through
// the device itself while frames are flowing.
TEST_F(VideoProcessingTest, TheSyntheticFingertipIsDarkUntilTheTorchGoesOn)
{
    cameras.addDevice(std::make_shared<platform::camera::SyntheticCaptureDevice>(platform::camera::FingertipParameters{}, 10.0));
    auto camera = makeCamera();
    ASSERT_TRUE(camera->startRecording());
    queue.runFor(seconds(3));
    ASSERT_FALSE(delegate->calls.empty());
    EXPECT_LT(delegate->calls.back().red, 20.0f);
    platform::camera::CaptureDevice& device = *camera->videoDevice();
    device.lockForConfiguration();
    device.setTorchMode(platform::camera::TorchMode::On);
    device.setFlashMode(platform::camera::FlashMode::On);
    device.unlockForConfiguration();
    queue.runFor(seconds(1));
    // Looks at the latest frame, taken up to a second after the torch went on; earlier calls in
    // the list are still the dark ones.
    EXPECT_GT(delegate->calls.back().red, 150.0f);
    EXPECT_EQ(device.flashMode(), platform::camera::FlashMode::On);
}

// Tries the same changes outside and inside a lock. Outside, they leave the modes as they were and
// the torch change logs a line; inside, they take effect.
TEST(ConfigurableCaptureDevice, ModesChangeOnlyInsideALock)
{
    auto log = std::make_shared<platform::foundation::CapturingLogSink>();
    // The route is a named object so that it lasts to the end of the test and the lines reach this
    // log.
    const platform::foundation::LogRoute route(log, platform::foundation::LogLevel::Info);
    platform::camera::SyntheticCaptureDevice device(platform::camera::FingertipParameters{});
    device.setTorchMode(platform::camera::TorchMode::On);
    device.setExposureMode(0);
    EXPECT_EQ(device.torchMode(), platform::camera::TorchMode::Off);
    EXPECT_EQ(device.exposureMode(), platform::camera::CaptureMode::kContinuousAutomatic);
    EXPECT_EQ(log->countPrefix("synthetic fingertip: torch mode ignored: the device is not locked"), 1u);
    ASSERT_TRUE(device.lockForConfiguration());
    device.setTorchMode(platform::camera::TorchMode::On);
    device.setExposureMode(0);
    // Made inside the lock, so it is the value that is refused here: the restriction stays at
    // none.
    device.setAutoFocusRangeRestriction(7); // not a restriction value
    device.unlockForConfiguration();
    EXPECT_EQ(device.torchMode(), platform::camera::TorchMode::On);
    EXPECT_EQ(device.exposureMode(), 0);
    EXPECT_EQ(device.autoFocusRangeRestriction(), platform::camera::FocusRangeRestriction::kNone);
}

} // namespace
} // namespace lumitra::capture
