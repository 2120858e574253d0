/*
 * Runs one capture device through start, streaming and stop, and passes what its stream delivers
 * to the observers and the levels sink. startRecording() clears the counts, picks and configures
 * the device, then starts the stream with this object as its receiver. From then on frames arrive
 * through frameDelivered() or frameDropped(), and both report timing through tellFrame(). The
 * frame counter is reset here but not advanced; its owner moves it with setCounter(), and
 * stopRecording() uses it for the frame rate.
 */
#include "capture/VideoProcessing.h"

#include "platform/foundation/Log.h"

namespace lumitra::capture {

// The cameras, settings and queue are held by reference and must outlive this object.
VideoProcessing::VideoProcessing(platform::camera::CameraPlatform& cameras, const tuning::TuningSettings& settings, platform::queue::MainQueue& queue,
                                 std::string deviceModelKey)
    : cameras_(cameras), settings_(settings), queue_(queue), deviceModelKey_(std::move(deviceModelKey))
{
}

// cameras_ refers into source_, not into the moved-from parameter, so source_ has to stay declared
// before cameras_ in the class. The source must hold cameras, as the pointer is dereferenced
// unchecked.
VideoProcessing::VideoProcessing(FrameSource source, const tuning::TuningSettings& settings, platform::queue::MainQueue& queue,
                                 std::string deviceModelKey)
    : source_(std::move(source)), cameras_(*source_.cameras), settings_(settings), queue_(queue), deviceModelKey_(std::move(deviceModelKey))
{
}

// The stream holds a reference to this object as its receiver, so it is stopped before the members
// go away.
VideoProcessing::~VideoProcessing() { stopStream(); }

std::shared_ptr<platform::camera::CaptureDevice> VideoProcessing::backFacingCameraOf(const platform::camera::CameraPlatform& cameras)
{
    if (!cameras.hasDeviceDiscovery())
        return cameras.defaultVideoDevice();
    const auto devices = cameras.discoverDevices(
        {platform::camera::CaptureDeviceType::DualCamera, platform::camera::CaptureDeviceType::WideAngleCamera, platform::camera::CaptureDeviceType::TelephotoCamera},
        platform::camera::CaptureDevicePosition::Back);
    std::shared_ptr<platform::camera::CaptureDevice> candidate;
    // A telephoto camera ends the search at once, while a wide-angle one is only remembered and
    // may be replaced. Wide A, wide B gives B; wide A, telephoto T, wide B gives T.
    for (const auto& device : devices) {
        if (device->deviceType() == platform::camera::CaptureDeviceType::WideAngleCamera)
            candidate = device;
        else if (device->deviceType() == platform::camera::CaptureDeviceType::TelephotoCamera)
            return device;
    }
    return candidate;
}

void VideoProcessing::stopStream()
{
    // streaming_ is set only after a device's stream has started, so videoDevice_ is not null
    // here. Clearing the flag makes repeated calls harmless.
    if (streaming_)
        videoDevice_->stopStream();
    streaming_ = false;
}

bool VideoProcessing::startRecording()
{
    // Cleared before anything can fail, so a failed start does not show the counts or the problem
    // of the run before.
    counter_ = 0;
    framedrops_ = 0;
    warnedUnreducible_ = false;
    startProblem_ = CameraStartProblem::None;
    // The settings are fixed once start-up has loaded them, so the cells are
    // read here rather than on every frame.
    grids_ = settings_.spo2().grids;

    // A stream still running would go on delivering frames beside the new one.
    stopStream();
    // Assigned only after stopStream(), which acts on the old device; replacing it earlier would
    // leave the old stream running with nothing here to stop it.
    videoDevice_ = backFacingCamera();
    if (!videoDevice_) {
        startProblem_ = CameraStartProblem::NoCamera;
        return false;
    }
    if (!videoDevice_->hasTorch()) {
        startProblem_ = CameraStartProblem::NoTorch;
        return false;
    }

    videoDevice_->lockForConfiguration();
    // A key given at construction wins; otherwise the row is looked up from the machine's
    // identifier. The result decides which reduction frameDelivered() uses for the whole run.
    const std::string modelKey = deviceModelKey_.empty() ? tuning::deviceRowFor(tuning::hostMachineIdentifier()) : deviceModelKey_;
    isIphone4_ = modelKey == "iphone4";
    applyCameraModes(*videoDevice_);
    videoDevice_->unlockForConfiguration();

    std::string error;
    if (!videoDevice_->openInput(error)) {
        LUMITRA_ERROR("Cannot use the camera %s: %s", videoDevice_->localizedName().c_str(), error.c_str());
        startProblem_ = CameraStartProblem::CannotOpen;
        return false;
    }
    // Taken before the stream starts, so the reported rate includes the time the stream needs to
    // get going.
    before_ = queue_.now();
    if (!videoDevice_->startStream(platform::camera::frameSizeOf(platform::camera::SessionPreset::Low), queue_, *this, error)) {
        LUMITRA_ERROR("the camera's stream did not start: %s", error.c_str());
        startProblem_ = CameraStartProblem::CannotOpen;
        return false;
    }
    // Set last, so that after any failed start stopStream() leaves the device alone and
    // stopRecording() logs no rate.
    streaming_ = true;
    return true;
}

// Expects the caller to hold the configuration lock. Each mode is set only where the device
// supports it; otherwise the device keeps what it has and the start goes on.
void VideoProcessing::applyCameraModes(platform::camera::CaptureDevice& device)
{
    const tuning::CameraTuning& camera = settings_.camera();

    const int exposure = camera.exposureMode;
    if (device.isExposureModeSupported(exposure)) {
        LUMITRA_DEBUG("setting exposure: %i", exposure);
        device.setExposureMode(exposure);
    }

    const int whiteBalance = camera.whiteBalanceMode;
    if (device.isWhiteBalanceModeSupported(whiteBalance)) {
        LUMITRA_DEBUG("setting whitebalance: %i", whiteBalance);
        device.setWhiteBalanceMode(whiteBalance);
    } else {
        LUMITRA_DEBUG("Device does not support whitebalance: %i", whiteBalance);
    }

    const int focus = camera.focusMode;
    if (device.isFocusModeSupported(focus)) {
        LUMITRA_DEBUG("setting focusMode: %i", focus);
        device.setFocusMode(focus);
    } else {
        LUMITRA_DEBUG("Device does not support focusMode: %i", focus);
    }

    const int restriction = camera.focusRangeRestriction;
    if (device.isAutoFocusRangeRestrictionSupported()) {
        LUMITRA_DEBUG("setting autoFocusRangeRestriction: %i", restriction);
        device.setAutoFocusRangeRestriction(restriction);
    } else {
        LUMITRA_DEBUG("Device does not support autoFocusRangeRestriction: %i", restriction);
    }

    const bool lowLightBoost = camera.lowLightBoost;
    if (device.isLowLightBoostSupported()) {
        LUMITRA_DEBUG("setting automaticallyEnablesLowLightBoostWhenAvailable=%i", lowLightBoost ? 1 : 0);
        device.setAutomaticallyEnablesLowLightBoostWhenAvailable(lowLightBoost);
    } else {
        LUMITRA_DEBUG("Device does not support automaticallyEnablesLowLightBoostWhenAvailable: %i", lowLightBoost ? 1 : 0);
    }
}

void VideoProcessing::stopRecording()
{
    // Done whether or not a stream runs, because the torch can be lit on a device whose stream
    // never started or has already stopped.
    if (videoDevice_ && videoDevice_->hasTorch()) {
        videoDevice_->lockForConfiguration();
        videoDevice_->setTorchMode(platform::camera::TorchMode::Off);
        videoDevice_->unlockForConfiguration();
    }
    // Only a stream that ran has a rate to report; a second stop reports
    // nothing new.
    if (streaming_) {
        after_ = queue_.now();
        const double seconds = platform::queue::durationToSeconds(after_ - before_);
        // 450 frames in 30 seconds give 15 fps; if no time has passed the rate is 0 rather than a
        // division by zero.
        const double fps = seconds > 0 ? counter_ / seconds : 0.0;
        LUMITRA_DEBUG("seconds: %f, frames %i, framedrops %i, fps: %f", seconds, counter_, framedrops_, fps);
    }
    stopStream();
}

// Without a device the answer is false, so false does not prove that a torch is lit.
bool VideoProcessing::isTorchOff() { return videoDevice_ != nullptr && videoDevice_->torchMode() == platform::camera::TorchMode::Off; }

void VideoProcessing::switchTorchAndFlashOn()
{
    if (videoDevice_ == nullptr)
        return;
    // The lock's outcome is not examined: a device that refuses it simply
    // keeps its torch as it is.
    videoDevice_->lockForConfiguration();
    videoDevice_->setTorchMode(platform::camera::TorchMode::On);
    videoDevice_->setFlashMode(platform::camera::FlashMode::On);
    videoDevice_->unlockForConfiguration();
}

void VideoProcessing::frameDelivered(const platform::media::SampleBuffer& sampleBuffer)
{
    if (sampleBuffer.meanColour) {
        // Colour levels from the source: no pixels to reduce.
        const platform::media::MeanColour& colour = *sampleBuffer.meanColour;
        // The fourth level is the pulse value, for which red stands in: colours 228, 22, 14 become
        // 228, 22, 14, 228. The picture observer is not called on this path.
        tellFrame(sampleBuffer.presentationTime, {colour.red, colour.green, colour.blue, colour.red}, true);
        if (levelsSink_)
            levelsSink_->takeLevels({colour.red, colour.green, colour.blue, colour.red});
        return;
    }
    platform::media::PixelBuffer* pixels = sampleBuffer.imageBuffer();
    if (pixels == nullptr)
        return;
    // Runs before the reduction and does not depend on it, so a frame that cannot be reduced is
    // still seen here.
    if (pictureObserver_)
        pictureObserver_(*pixels);
    std::optional<FrameLevels> levels;
    if (isIphone4_) {
        levels = wholeFrameReduction(*pixels);
    } else {
        levels = gridReduction_.reduce(*pixels, grids_);
        // Warns once per start, since the same cause would otherwise fill the log at frame rate;
        // startRecording() rearms it.
        if (!levels && !warnedUnreducible_) {
            warnedUnreducible_ = true;
            LUMITRA_WARNING("frames skipped: the \"grids\" setting lists no cell 1..16, or the frame (%ix%i) is "
                            "smaller than 4x4 or cannot be read",
                            pixels->width(), pixels->height());
        }
    }
    // The timing report precedes takeLevels(), as on the mean-colour path. A frame without levels
    // reaches neither.
    if (levels)
        tellFrame(sampleBuffer.presentationTime, *levels, true);
    if (levels && levelsSink_)
        levelsSink_->takeLevels(*levels);
}

void VideoProcessing::tellFrame(platform::queue::MainQueue::Duration time, const FrameLevels& levels, bool delivered)
{
    if (frameObserver_)
        frameObserver_(time, levels, delivered);
    if (levelsSink_)
        levelsSink_->frameTimed(platform::queue::durationToSeconds(time), levels, delivered);
}

void VideoProcessing::streamEnded()
{
    // Only passes the news on: streaming_ stays true, so a later stopRecording() still logs the
    // rate and stops the device.
    if (levelsSink_)
        levelsSink_->sourceEnded();
}

void VideoProcessing::frameDropped(const platform::media::SampleBuffer& sampleBuffer)
{
    // A dropped frame that carries its colour is still reported with its time, marked as not
    // delivered, but is never given to takeLevels(). One with pixels only is just counted.
    if (sampleBuffer.meanColour) {
        const platform::media::MeanColour& colour = *sampleBuffer.meanColour;
        tellFrame(sampleBuffer.presentationTime, {colour.red, colour.green, colour.blue, colour.red}, false);
    }
    ++framedrops_;
    LUMITRA_DEBUG("frame dropped: %i, counter: %i", framedrops_, counter_);
}

} // namespace lumitra::capture
