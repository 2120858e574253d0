#pragma once

#include "platform/camera/CaptureFormatChoice.h"
#include "platform/camera/CaptureTypes.h"
#include "platform/queue/MainQueue.h"
#include "platform/media/SampleBuffer.h"

#include <string>
#include <vector>

namespace lumitra::platform::camera {

// Receives the frames of a running device stream, on the main queue, one
// call per delivered or dropped frame, never overlapping.
class FrameStreamSink {
public:
    virtual ~FrameStreamSink() = default;
    virtual void frameDelivered(const media::SampleBuffer& sample) = 0;
    virtual void frameDropped(const media::SampleBuffer& sample) = 0;
    // A source with an end (a recording) has delivered its last frame.
    virtual void streamEnded() {}
};

// A camera with its torch: what the application calls on the back camera.
// Modes are set only between lockForConfiguration() and
// unlockForConfiguration(); a setter outside a lock, or with a value the
// device does not support, changes nothing.
class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;

    // Discovery.
    virtual std::string localizedName() const = 0;
    // What tells this camera from the machine's others across runs (the
    // system's device id); the name where there is nothing better.
    virtual std::string uniqueId() const { return localizedName(); }
    // The picture sizes and frame rates the camera offers; none where the
    // source is not a camera (it is filmed at the session's size).
    virtual std::vector<CaptureFormatOption> formats() const { return {}; }
    virtual CaptureDeviceType deviceType() const = 0;
    virtual CaptureDevicePosition position() const = 0;

    // Configuration.
    virtual bool lockForConfiguration() = 0;
    virtual void unlockForConfiguration() = 0;

    virtual bool isExposureModeSupported(int mode) const = 0;
    virtual int exposureMode() const = 0;
    virtual void setExposureMode(int mode) = 0;

    virtual bool isWhiteBalanceModeSupported(int mode) const = 0;
    virtual int whiteBalanceMode() const = 0;
    virtual void setWhiteBalanceMode(int mode) = 0;

    virtual bool isFocusModeSupported(int mode) const = 0;
    virtual int focusMode() const = 0;
    virtual void setFocusMode(int mode) = 0;

    virtual bool isAutoFocusRangeRestrictionSupported() const = 0;
    virtual int autoFocusRangeRestriction() const = 0;
    virtual void setAutoFocusRangeRestriction(int restriction) = 0;

    virtual bool isLowLightBoostSupported() const = 0;
    virtual bool automaticallyEnablesLowLightBoostWhenAvailable() const = 0;
    virtual void setAutomaticallyEnablesLowLightBoostWhenAvailable(bool enabled) = 0;

    // Torch and flash.
    virtual bool hasTorch() const = 0;
    virtual TorchMode torchMode() const = 0;
    virtual void setTorchMode(TorchMode mode) = 0;
    virtual FlashMode flashMode() const = 0;
    virtual void setFlashMode(FlashMode mode) = 0;

    // The stream, driven by the camera of a measurement (capture/VideoProcessing).
    // openInput() readies the device; false with a message naming what is wrong (a
    // missing file, a camera in use). startStream() delivers frames of the
    // given size to `sink` on `queue` until stopStream() or the source ends.
    virtual bool openInput(std::string& error) = 0;
    virtual bool startStream(media::FrameSize size, queue::MainQueue& queue, FrameStreamSink& sink, std::string& error) = 0;
    virtual void stopStream() = 0;
};

} // namespace lumitra::platform::camera
