#pragma once

#include <functional>

namespace lumitra {

// The camera as the measurement session uses it: start and stop, the frame
// counter, and the torch of the capture device.
class MeasurementCamera {
public:
    virtual ~MeasurementCamera() = default;
    // True when frames will flow; sets the frame counter to 0.
    virtual bool startRecording() = 0;
    // Camera and torch off; no more frames.
    virtual void stopRecording() = 0;
    virtual int counter() const = 0;
    virtual void setCounter(int counter) = 0;
    virtual bool isTorchOff() = 0;
    // Locks the device, sets torch and flash on, unlocks.
    virtual void switchTorchAndFlashOn() = 0;
};

// Running work later on the main queue.
using RunAfter = std::function<void(double delaySeconds, std::function<void()> work)>;

} // namespace lumitra
