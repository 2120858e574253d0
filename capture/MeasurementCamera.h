#pragma once

namespace lumitra::capture {

// Why the camera did not start.
enum class CameraStartProblem {
    None,
    NoCamera,   // no back camera found
    NoTorch,    // the camera has no torch
    CannotOpen, // the camera (or recording) could not be opened; the log says why
};

// The camera as the measurement session drives it: start and stop, the
// frame counter, and the torch of the capture device.
class MeasurementCamera {
public:
    virtual ~MeasurementCamera() = default;
    // True when frames will flow; sets the frame counter to 0.
    virtual bool startRecording() = 0;
    // Why the last start failed.
    virtual CameraStartProblem startProblem() const = 0;
    // Camera and torch off; no more frames.
    virtual void stopRecording() = 0;
    virtual int counter() const = 0;
    virtual void setCounter(int counter) = 0;
    virtual bool isTorchOff() = 0;
    // Locks the device, sets torch and flash on, unlocks.
    virtual void switchTorchAndFlashOn() = 0;
};

} // namespace lumitra::capture
