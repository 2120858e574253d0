/*
 * Decides once, at construction, what the measurement films with: the chosen recording, else the
 * machine's camera, else the bundled sample. The result is kept as a camera platform plus a few
 * facts about it, which the status line, the launch message and the calibration lookup read. Frame
 * processing is then built on that platform, and the recording, torch and counter calls are passed
 * straight to it.
 */
#include "app/measurement/AppCameras.h"

#include "capture/FrameLevelsSink.h"
#include "capture/VideoProcessing.h"
#include "platform/camera/BundledSample.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/foundation/Log.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/camera/qt/QtCameraPlatform.h"

namespace lumitra::app {

namespace {

// Does not open the file, unlike the constructor's first branch, so an unreadable file goes
// unnoticed here.
std::unique_ptr<platform::camera::CameraPlatform> recordingAsCamera(const std::filesystem::path& file)
{
    auto cameras = std::make_unique<platform::camera::FixedCameraPlatform>();
    cameras->addDevice(std::make_shared<platform::camera::RecordingCaptureDevice>(file));
    return cameras;
}

bool hasCamera(const platform::camera::CameraPlatform& cameras) { return cameras.defaultVideoDevice() != nullptr; }

} // namespace

AppCamera::AppCamera(const platform::camera::CameraChoice& choice, const tuning::TuningSettings& settings, std::string deviceRow,
                     platform::queue::MainQueue& queue)
{
    // The input is opened before it becomes a camera, so that a failure gives a reason to show. On
    // failure cameras_ stays null, which sends control to the fallback below.
    if (choice.recording) {
        std::string error;
        auto recording = std::make_shared<platform::camera::RecordingCaptureDevice>(*choice.recording);
        if (recording->openInput(error)) {
            auto cameras = std::make_unique<platform::camera::FixedCameraPlatform>();
            cameras->addDevice(std::move(recording));
            cameras_ = std::move(cameras);
            // Goes by the file, so the sample counts as a demonstration even when the user picked
            // it as a recording.
            demonstration_ = platform::camera::isBundledSample(*choice.recording);
            recordingCameraName_ = choice.recordingCameraName;
            standIn_ = demonstration_ ? "the sample recording" : "recording " + choice.recording->filename().string();
        } else {
            problem_ = "The recording " + choice.recording->string() + " cannot be used: " + error + ".";
        }
    }
    if (!cameras_) {
        auto machine = std::make_unique<platform::camera::QtCameraPlatform>(choice.externalLight);
        if (hasCamera(*machine)) {
            cameras_ = std::move(machine);
        } else {
            cameras_ = recordingAsCamera(platform::camera::bundledSamplePath());
            standIn_ = "the sample recording (no camera)";
            demonstration_ = true;
        }
        if (!problem_.empty()) {
            // standIn_ is empty here only if the machine's camera was taken, so it selects the
            // sentence that tells what measures instead.
            problem_ += standIn_.empty() ? " Lumitra measures with this computer's camera instead."
                                         : " Lumitra measures the sample recording instead.";
            LUMITRA_WARNING("%s", problem_.c_str());
        }
    }
    if (!standIn_.empty())
        LUMITRA_INFO("camera: %s", standIn_.c_str());
    // Works on *cameras_ without owning it. cameras_ is declared before video_, so video_ is
    // destroyed first.
    video_ = std::make_unique<capture::VideoProcessing>(*cameras_, settings, queue, std::move(deviceRow));
}

// Defined here because the header only forward-declares the types the unique_ptrs delete.
AppCamera::~AppCamera() = default;

std::optional<history::CalibrationSource> AppCamera::calibrationSource() const
{
    if (demonstration_)
        return std::nullopt;
    if (!standIn_.empty()) // a recording
        return recordingCameraName_ ? std::optional(history::CalibrationSource::named(*recordingCameraName_)) : std::nullopt;
    // An unnamed camera gets no calibration, as the name is the key it would be found by.
    const auto camera = capture::VideoProcessing::backFacingCameraOf(*cameras_);
    if (!camera || camera->localizedName().empty())
        return std::nullopt;
    return history::CalibrationSource::camera(camera->localizedName());
}

void AppCamera::setLevelsSink(capture::FrameLevelsSink& sink) { video_->setLevelsSink(&sink); }
bool AppCamera::startRecording() { return video_->startRecording(); }
capture::CameraStartProblem AppCamera::startProblem() const { return video_->startProblem(); }
void AppCamera::stopRecording() { video_->stopRecording(); }
int AppCamera::counter() const { return video_->counter(); }
void AppCamera::setCounter(int counter) { video_->setCounter(counter); }
bool AppCamera::isTorchOff() { return video_->isTorchOff(); }
void AppCamera::switchTorchAndFlashOn() { video_->switchTorchAndFlashOn(); }

} // namespace lumitra::app
