#pragma once

#include "measurement/MeasurementReport.h"
#include "measurement/MeasurementTimeline.h"
#include "processing/BeatTimer.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra {

class AlertPresenter;
class CameraPlatform;
class CaptureDevice;
class MainQueue;
class MeasurementRecorder;
class TuningSettings;

// What the screen would show right now, for a live progress line.
struct MeasurementProgress {
    double seconds = 0.0;
    std::string state;          // "get ready", "measuring", "done", "recording ended", ...
    std::string heartrateText;  // "72" or "--"
    std::string spo2Text;       // "97" or "--"
    double heartrateProgress = 0.0;
    double spo2Progress = 0.0;
    std::string advice = {};    // what the frames say about the finger, or empty
};

// One headless measurement: START tapped at time 0 and everything run on the
// main queue until the measurement ends or the source runs dry. By default
// on a virtual clock of its own, with `source` as the only back camera.
struct MeasurementRunOptions {
    std::shared_ptr<CaptureDevice> source;
    // Another queue (the Qt event loop) and the machine's cameras, for a
    // live camera in real time; `source` is then not used.
    MainQueue* queue = nullptr;
    CameraPlatform* cameras = nullptr;
    bool runHeartrate = true;
    bool runSpo2 = true;
    std::optional<double> stopAfterSeconds; // STOP tapped at this clock time
    bool realtime = false;                  // pace the virtual clock against the wall clock
    std::string deviceModelKey;             // empty: this machine's
    MeasurementRecorder* recorder = nullptr; // required
    AlertPresenter* alerts = nullptr;        // null: alerts are printed on `alertStream`
    std::FILE* alertStream = nullptr;        // null: nowhere
    std::function<void(const MeasurementProgress&)> onProgress;
    BeatTimerSettings beatTimer;
    MeasurementTimeline* timeline = nullptr; // filled when given
};

MeasurementReport runMeasurement(const MeasurementRunOptions& options,
                                 const TuningSettings& settings);

} // namespace lumitra
