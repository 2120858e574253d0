#pragma once

#include "measurement/MeasurementReport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra {

class AlertPresenter;
class CaptureDevice;
class MeasurementRecorder;
class TuningSettings;

// What the screen would show right now, for a live progress line.
struct MeasurementProgress {
    double seconds = 0.0;
    std::string state;          // "tapped start", "measuring", "chart", "done", ...
    std::string heartrateText;  // "72" or "--"
    std::string spo2Text;       // "97" or "--"
    double heartrateProgress = 0.0;
    double spo2Progress = 0.0;
};

// One headless measurement on a virtual clock: a camera device as the only
// back camera, START tapped at time 0, everything run on the clock until the
// measurement ends or the source runs dry.
struct MeasurementRunOptions {
    std::shared_ptr<CaptureDevice> source;
    bool runHeartrate = true;
    bool runSpo2 = true;
    std::optional<double> stopAfterSeconds; // STOP tapped at this clock time
    bool realtime = false;                  // pace the clock against the wall clock
    std::string deviceModelKey;             // empty: this machine's
    MeasurementRecorder* recorder = nullptr; // required
    AlertPresenter* alerts = nullptr;        // null: alerts are printed nowhere
    std::function<void(const MeasurementProgress&)> onProgress;
};

MeasurementReport runMeasurement(const MeasurementRunOptions& options,
                                 const TuningSettings& settings);

} // namespace lumitra
