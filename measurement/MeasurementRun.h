#pragma once

#include "measurement/MeasurementEvents.h"
#include "measurement/MeasurementReport.h"
#include "measurement/MeasurementTimeline.h"
#include "processing/BeatTimer.h"
#include "processing/ShownSpo2.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::platform::camera {
class CameraPlatform;
class CaptureDevice;
} // namespace lumitra::platform::camera

namespace lumitra::platform::queue {
class MainQueue;
} // namespace lumitra::platform::queue

namespace lumitra::measurement {

class MeasurementRecorder;

// One measurement without a screen: START tapped at time 0 and everything
// run on the main queue until the measurement ends or the source runs dry;
// the countdown ends after its seconds. By default
// on a virtual clock of its own, with `source` as the only back camera.
struct MeasurementRunOptions {
    std::shared_ptr<platform::camera::CaptureDevice> source;
    // Another queue (the Qt event loop) and the machine's cameras, for a
    // live camera in real time; `source` is then not used.
    platform::queue::MainQueue* queue = nullptr;
    platform::camera::CameraPlatform* cameras = nullptr;
    bool runHeartrate = true;
    bool runSpo2 = true;
    std::optional<double> stopAfterSeconds; // STOP tapped at this clock time
    std::optional<double> timeLimitSeconds; // the time allowed ends at this clock time (MeasurementSession::timeUp)
    bool realtime = false;                  // pace the virtual clock against the wall clock
    std::string deviceModelKey;             // empty: this machine's (see hostMachineIdentifier)
    MeasurementRecorder* recorder = nullptr; // required unless `demonstration`
    // The frames are not the user's (the bundled sample, the synthetic
    // fingertip): the values are shown, and nothing goes to the history or
    // the health store, whose records are all the user's own.
    bool demonstration = false;
    // Told of every event with the clock time it happens at.
    std::function<void(double seconds, const MeasurementEvent& event)> onEvent;
    // Told at the start of each second of the countdown, with the seconds left.
    std::function<void(int secondsLeft)> onCountdown;
    // Told of the clock every tenth of a second or so while a run in real
    // time waits between events.
    std::function<void(double seconds)> onClock;
    processing::BeatTimerSettings beatTimer;
    // Which SpO2 the measurement shows (with the camera's calibration); none:
    // the SpO2 row's rule without a calibration.
    std::optional<processing::ShownSpo2> shownSpo2;
    MeasurementTimeline* timeline = nullptr; // filled when given
};

MeasurementReport runMeasurement(const MeasurementRunOptions& options,
                                 const tuning::TuningSettings& settings);

} // namespace lumitra::measurement
