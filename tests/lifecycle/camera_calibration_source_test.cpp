/*
 * Checks how a frame source is mapped to the source that a calibration is stored for. The kind of
 * the source decides first, then the name that belongs to that kind; without a usable name the
 * result is nullopt.
 */
#include "lifecycle/CameraCalibration.h"

#include "testing/CaptureTestSupport.h"

#include <gtest/gtest.h>

namespace lumitra::lifecycle {
namespace {

// The two names are independent: deviceName goes to the one device of the camera platform,
// recordingCameraName to the source itself. For a recording, the device name is the file's path,
// which must not end up as the calibration's name.
capture::FrameSource sourceOf(capture::FrameSource::Kind kind, const std::string& deviceName,
                              std::optional<std::string> recordingCameraName = std::nullopt)
{
    capture::FrameSource source;
    source.kind = kind;
    source.recordingCameraName = std::move(recordingCameraName);
    auto cameras = std::make_shared<platform::camera::FixedCameraPlatform>();
    cameras->addDevice(std::make_shared<testing::ScriptedCaptureDevice>(deviceName, platform::camera::CaptureDeviceType::WideAngleCamera));
    source.cameras = std::move(cameras);
    return source;
}

TEST(CameraCalibrationSourceTest, TheMachinesCameraByItsNameARecordingByItsCamerasTheSampleNone)
{
    using Kind = capture::FrameSource::Kind;
    struct Case {
        const char* name;
        capture::FrameSource source;
        std::optional<history::CalibrationSource> expected;
    };
    // The sample row carries the camera name "phone" and still expects nullopt, which shows that a
    // name alone is not enough.
    const Case cases[] = {
        {"the machine's camera", sourceOf(Kind::MachineCamera, "HD Webcam"), history::CalibrationSource::camera("HD Webcam")},
        {"a camera without a name", sourceOf(Kind::MachineCamera, ""), std::nullopt},
        {"a recording of a named camera", sourceOf(Kind::Recording, "/r/finger.mp4", "phone"), history::CalibrationSource::named("phone")},
        {"a recording of no named camera", sourceOf(Kind::Recording, "/r/finger.mp4"), std::nullopt},
        {"the sample", sourceOf(Kind::Sample, "/s/sample.mp4", "phone"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calibrationSourceFor(c.source), c.expected);
    }
}

} // namespace
} // namespace lumitra::lifecycle
