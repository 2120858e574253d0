/*
 * Turns the context's camera choice into the object that films a measurement. The chooser gets two
 * factories, one for the machine's cameras and one for a recording file, and the frame source it
 * settles on goes into the frame processing.
 */
#include "app/measurement/DesktopCameras.h"

#include "app/measurement/FrameSourceWords.h"
#include "lifecycle/AppContext.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/camera/qt/QtCameraPlatform.h"
#include "platform/foundation/Log.h"

namespace lumitra::app {

capture::CameraOpeners desktopCameraOpeners(bool externalLight)
{
    // Captures the flag by value, so the opener still works after this function has returned.
    return {[externalLight] { return std::make_unique<platform::camera::QtCameraPlatform>(externalLight); },
            [](const std::filesystem::path& file) { return std::make_shared<platform::camera::RecordingCaptureDevice>(file); }};
}

std::unique_ptr<capture::VideoProcessing> openChosenCamera(lifecycle::AppContext& context)
{
    capture::FrameSource source = capture::chooseCamera(context.cameraChoice(), desktopCameraOpeners(context.cameraChoice().externalLight));
    // The words are taken here because source is moved from below.
    if (const std::string standIn = standInWords(source); !standIn.empty())
        LUMITRA_INFO("camera: %s", standIn.c_str());
    return std::make_unique<capture::VideoProcessing>(std::move(source), context.tuning(), context.queue(), context.deviceRow());
}

} // namespace lumitra::app
