/*
 * Runs chooseCamera over a table of choices and machines and checks which source comes out. A
 * Machine describes the cameras present and the recordings that fail to open, and hands
 * chooseCamera two openers built from that description. A usable choice is taken as it stands;
 * otherwise the machine's usual camera stands in, and with no camera at all the bundled sample
 * does. Each result must also tell why something else stands in, and the machine's cameras must
 * stay untouched when the choice does not need them.
 */
#include "capture/FrameSource.h"

#include "platform/camera/BundledSample.h"
#include "testing/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumitra::capture {
namespace {

using platform::camera::CaptureDeviceType;
using Kind = FrameSource::Kind;

// The machine's cameras and the recordings, as named devices; a recording
// named in `unreadable` does not open.
struct Machine {
    std::vector<std::string> cameras;
    std::vector<std::string> unreadable = {};
    // Counts calls of the first opener, not devices, so it also rises when the machine turns out
    // to have no camera.
    int machineCamerasMade = 0;

    // Both openers capture this, so the Machine must stay alive and in place for as long as they
    // may be called.
    CameraOpeners openers()
    {
        return {[this] {
                    ++machineCamerasMade;
                    auto platform = std::make_unique<platform::camera::FixedCameraPlatform>();
                    for (const auto& name : cameras)
                        platform->addDevice(std::make_shared<testing::ScriptedCaptureDevice>(name, CaptureDeviceType::WideAngleCamera));
                    return platform;
                },
                [this](const std::filesystem::path& file) {
                    auto device = std::make_shared<testing::ScriptedCaptureDevice>(file.string(), CaptureDeviceType::WideAngleCamera);
                    for (const auto& name : unreadable)
                        if (file == name)
                            device->openError = "no such file";
                    return device;
                }};
    }
};

// One row of the table: a choice made on a machine, and the source expected from it. The defaults
// describe a choice that is met after asking for the machine's cameras.
struct Case {
    const char* name;
    ChosenCamera choice;
    Machine machine;
    Kind kind;
    std::string films;                          // the device the source's cameras film with
    bool forLackOfCamera = false;
    std::optional<ChosenCamera::Kind> refused = {};
    bool machineAsked = true;
};

std::string sample() { return platform::camera::bundledSamplePath().string(); }

std::vector<Case> cases()
{
    // In a machine's braces the first list holds the cameras and the second the unreadable
    // recordings, so {{}, {"/r/gone.mp4"}} has no camera and one file that does not open.
    return {
        {"the machine's usual camera", ChosenCamera::machine(), {{"HD Webcam"}}, Kind::MachineCamera, "HD Webcam"},
        {"no camera: the sample", ChosenCamera::machine(), {}, Kind::Sample, sample(), true},
        {"a camera by its id", ChosenCamera::machine("USB Camera"), {{"HD Webcam", "USB Camera"}}, Kind::MachineCamera, "USB Camera"},
        {"a camera gone: the usual one", ChosenCamera::machine("USB Camera"), {{"HD Webcam"}}, Kind::MachineCamera, "HD Webcam", false,
         ChosenCamera::Kind::MachineCamera},
        {"a camera gone and none left", ChosenCamera::machine("USB Camera"), {}, Kind::Sample, sample(), true,
         ChosenCamera::Kind::MachineCamera},
        {"a recording", ChosenCamera::file("/r/finger.mp4", "phone"), {{"HD Webcam"}}, Kind::Recording, "/r/finger.mp4", false,
         std::nullopt, false},
        {"an unreadable recording: the camera", ChosenCamera::file("/r/gone.mp4"), {{"HD Webcam"}, {"/r/gone.mp4"}}, Kind::MachineCamera,
         "HD Webcam", false, ChosenCamera::Kind::Recording},
        {"an unreadable recording, no camera", ChosenCamera::file("/r/gone.mp4"), {{}, {"/r/gone.mp4"}}, Kind::Sample, sample(), true,
         ChosenCamera::Kind::Recording},
        {"the sample by its file", ChosenCamera::file(sample(), "phone"), {{"HD Webcam"}}, Kind::Sample, sample(), false, std::nullopt,
         false},
        {"the sample chosen", ChosenCamera::sample(), {{"HD Webcam"}}, Kind::Sample, sample(), false, std::nullopt, false},
    };
}

TEST(FrameSourceTest, TheChoiceIsUsedWhenItCanBeAndWhatStandsInSaysWhy)
{
    // Taken by value and not const, because calling the openers raises the counter inside this
    // case's own machine.
    for (Case c : cases()) {
        SCOPED_TRACE(c.name);
        const FrameSource source = chooseCamera(c.choice, c.machine.openers());
        EXPECT_EQ(source.kind, c.kind);
        ASSERT_TRUE(source.cameras);
        // A machine may hold several cameras, so the source itself must give the selected one:
        // with HD Webcam and USB Camera present, choosing the latter must film with it. A
        // recording or the sample is read through the default device.
        const auto device = source.kind == Kind::MachineCamera ? source.machineCamera() : source.cameras->defaultVideoDevice();
        ASSERT_TRUE(device);
        EXPECT_EQ(device->localizedName(), c.films);
        EXPECT_EQ(source.forLackOfCamera, c.forLackOfCamera);
        // Absent when no particular thing was turned down: the usual camera on a machine without
        // cameras gives the sample for lack of a camera, but refuses nothing.
        EXPECT_EQ(source.refused ? std::optional(source.refused->chosen) : std::nullopt, c.refused);
        if (source.refused) {
            EXPECT_EQ(source.refused->name, c.choice.kind == ChosenCamera::Kind::Recording ? c.choice.recording.string() : c.choice.cameraId);
            EXPECT_FALSE(source.refused->reason.empty());
        }
        EXPECT_EQ(c.machine.machineCamerasMade > 0, c.machineAsked) << "the machine's cameras are made only when needed";
        // The sample counts as a demonstration whether it was chosen, named by its file or used as
        // the last resort.
        EXPECT_EQ(source.isDemonstration(), c.kind == Kind::Sample);
        // Only the user's own recording keeps the name of its camera.
        EXPECT_EQ(source.recordingCameraName.has_value(), c.kind == Kind::Recording && c.choice.recordingCameraName.has_value());
    }
}

} // namespace
} // namespace lumitra::capture
