#pragma once

#include <array>
#include <chrono>
#include <functional>

namespace lumitra {

using LabelFlags = std::array<bool, 7>;

// The camera as the measurement control uses it: start and stop, the frame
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

// Where a finished measurement goes: the history, the health store and the
// rating prompt.
class MeasurementRecorder {
public:
    virtual ~MeasurementRecorder() = default;
    virtual void saveHeartrate(double heartrate, double spo2, std::chrono::system_clock::time_point date,
                               const LabelFlags& labels) = 0;
    virtual void setLastHeartrate(float heartrate) = 0;
    virtual void setLastSpo2(float spo2) = 0;
    virtual void writeHeartrateToHealth(double heartrate) = 0;
    virtual void writeSpo2ToHealth(double spo2) = 0;
    virtual void recordSignificantEvent() = 0;
};

// Running work later on the main queue.
using RunAfter = std::function<void(double delaySeconds, std::function<void()> work)>;

} // namespace lumitra
