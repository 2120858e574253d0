/*
 * Checks the words the `cameras` command prints. The list and format texts are made from cameras
 * built in memory. The light check runs on synthetic devices through verdictOf, which turns the
 * result of the run into the sentences a user reads. The last test starts the built program and
 * looks at its exit code and both output streams. No state passes from one test to the next.
 */
#include "cli/CameraWords.h"

#include "capture/LightCheckRun.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/ConfigurableCaptureDevice.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/ProcessRunner.h"
#include "tuning/TuningFields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace lumitra::cli {
namespace {

using platform::camera::CaptureCapabilities;
using platform::camera::CaptureFormatOption;

// A camera as the platform lists it, which is never filmed with.
class ListedCamera final : public platform::camera::ConfigurableCaptureDevice {
public:
    ListedCamera(std::string name, std::string id, CaptureCapabilities capabilities, std::vector<CaptureFormatOption> formats)
        : ConfigurableCaptureDevice(std::move(name), platform::camera::CaptureDeviceType::WideAngleCamera,
                                    platform::camera::CaptureDevicePosition::Back, capabilities),
          id_(std::move(id)), formats_(std::move(formats))
    {
    }
    std::string uniqueId() const override { return id_; }
    std::vector<CaptureFormatOption> formats() const override { return formats_; }
    bool openInput(std::string&) override { return true; }
    bool startStream(platform::media::FrameSize, platform::queue::MainQueue&, platform::camera::FrameStreamSink&, std::string&) override
    {
        // A test that tried to film with this camera would get a failed start, not a stream that
        // delivers no frame.
        return false;
    }
    void stopStream() override {}

private:
    std::string id_;
    std::vector<CaptureFormatOption> formats_;
};

TEST(CliCamerasTest, TheListSaysEachCamerasFormatsWhatCanBeHeldFixedAndItsLight)
{
    // Mode 2 as the sole entry is what makes the list say "cannot be held fixed". The second
    // camera keeps the default capabilities and is said to hold both fixed and to have a light.
    CaptureCapabilities automaticOnly;
    automaticOnly.exposureModes = {2};
    automaticOnly.whiteBalanceModes = {2};
    automaticOnly.torch = false;
    const auto webcam = std::make_shared<ListedCamera>("HD Webcam", "/dev/video0", automaticOnly,
                                                       std::vector<CaptureFormatOption>{{1280, 720, 10, 10}, {640, 480, 30, 30}});
    const auto usb = std::make_shared<ListedCamera>("USB Camera", "/dev/video2", CaptureCapabilities{}, std::vector<CaptureFormatOption>{});
    const std::string text = cameraList({webcam, usb}, usb.get());
    // Compared whole, so the column widths, the order of the lines and the final newline count
    // too. The webcam gives 1280x720 first, yet the smaller 640x480 is printed first.
    EXPECT_EQ(text,
              "1. HD Webcam\n"
              "   id:            /dev/video0\n"
              "   formats:       640x480 at 30 fps, 1280x720 at 10 fps\n"
              "   exposure:      cannot be held fixed (the camera adjusts it by itself)\n"
              "   white balance: cannot be held fixed (the camera adjusts it by itself)\n"
              "   light:         none of its own: light the finger with a lamp or a phone's torch (--external-light)\n"
              "2. USB Camera (measures)\n"
              "   id:            /dev/video2\n"
              "   formats:       none listed\n"
              "   exposure:      can be held fixed\n"
              "   white balance: can be held fixed\n"
              "   light:         has one (or a lamp is said to light the finger)\n");
}

TEST(CliCamerasTest, ASizeInSeveralPixelFormatsIsListedOnceWithItsWidestRates)
{
    // The two 640x480 entries, 30-30 and 5-15, merge to the lowest and the highest rate, 5-30. A
    // lowest rate of 0 is not printed, so 0-30 reads "at 30 fps", and 7.5 is rounded to 8. Sizes
    // come out from small to large, whatever their order here.
    EXPECT_EQ(formatList({{640, 480, 30, 30}, {640, 480, 5, 15}, {320, 240, 0, 30}, {1920, 1080, 7.5f, 30}}),
              "320x240 at 30 fps, 640x480 at 5-30 fps, 1920x1080 at 8-30 fps");
}

// The verdict of a check run on a camera at the platform boundary.
std::string verdictOf(std::shared_ptr<platform::camera::CaptureDevice> device)
{
    tuning::TuningSettings settings;
    settings.setSpo2(tuning::spo2TuningFrom(nlohmann::json{{"grids", {6, 7, 10, 11}}}));
    platform::queue::VirtualClockQueue queue;
    platform::camera::FixedCameraPlatform cameras;
    // A null device adds nothing and leaves the platform without a camera, which is how the "no
    // camera" case gets its message.
    if (device)
        cameras.addDevice(std::move(device));
    // The 10 is the length of the check in seconds: 149 frames give the 14.9 frames a second
    // expected below.
    return lightCheckVerdict(capture::runLightCheck(cameras, settings, queue, "iphone6", 10));
}

TEST(CliCamerasTest, TheCheckSaysWhetherTheCameraWillDoAndWhatToChange)
{
    platform::camera::FingertipParameters lit;
    lit.settlingSeconds = 0.1;
    // Copied after the settling time is set, so dark differs from lit in its red value alone.
    platform::camera::FingertipParameters dark = lit;
    dark.red = 50;
    platform::camera::CaptureCapabilities noTorch;
    noTorch.torch = false;
    struct Case {
        const char* name;
        std::shared_ptr<platform::camera::CaptureDevice> device;
        std::vector<std::string> said;
    };
    // The camera without a torch looks at the lit fingertip, so its verdict is about the missing
    // light and not about dark frames.
    const Case cases[] = {
        {"a lit fingertip", std::make_shared<platform::camera::SyntheticCaptureDevice>(lit), {"will do: 149 of 149 frames", "14.9 frames a second"}},
        {"no light", std::make_shared<platform::camera::SyntheticCaptureDevice>(dark),
         {"will not do yet: 0 of 149 frames", "Most frames were too dark: put a lamp or a phone's torch"}},
        {"no torch", std::make_shared<platform::camera::SyntheticCaptureDevice>(lit, std::nullopt, noTorch),
         {"has no light of its own", "--external-light"}},
        {"no camera", nullptr, {"no camera found on this computer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string verdict = verdictOf(c.device);
        for (const auto& words : c.said)
            EXPECT_NE(verdict.find(words), std::string::npos) << verdict;
    }
}

TEST(CliCamerasTest, OnAMachineWithoutACameraTheCommandSaysSoAndFails)
{
    const auto data = std::filesystem::temp_directory_path() / ("lumitra-cli-cameras-" + std::to_string(::getpid()));
    // The first element spells out its type, from which the compiler deduces the type of the whole
    // list; bare braces would give it nothing to deduce. Asking for a device by name does not
    // change the message when there is no camera.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"cameras"}, {"cameras", "--check"},
                                                     {"cameras", "--check", "--camera", "/dev/video9"}}) {
        std::vector<std::string> command = {LUMITRA_CLI_BINARY};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.insert(command.end(), {"--data-dir", data.string()});
        const auto result = testing::runProcess(command);
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors, "lumitra cameras: no camera found on this computer\n");
        EXPECT_EQ(result.output, "");
    }
    std::filesystem::remove_all(data);
}

} // namespace
} // namespace lumitra::cli
