#pragma once

#include "lifecycle/CameraCalibration.h"
#include "measurement/MeasurementEvents.h"
#include "measurement/MeasurementServices.h"
#include "processing/PulseCheck.h"

#include <functional>
#include <memory>
#include <optional>

namespace lumitra::capture {
class FrameLevelsSink;
class MeasurementCamera;
} // namespace lumitra::capture

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::measurement {
class MeasurementSession;
class MeasurementTraces;
} // namespace lumitra::measurement

namespace lumitra::processing {
class HeartrateEstimator;
class Spo2Estimator;
} // namespace lumitra::processing

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::lifecycle {

// Calibrating one camera's SpO2, as the app's screen walks the user through
// it: a measurement of both sides with the camera's own values (nothing of
// it stored in the history), then the clip oximeter's reading, then the
// calibration stored for the camera. A screen shows the step and what it
// holds; the words are the screen's.
class Spo2CalibrationFlow {
public:
    enum class Step {
        Unavailable, // the camera is nobody's to calibrate (the sample) or has no name
        Ready,       // nothing measured yet: the steps are explained
        Measuring,   // the countdown and the measurement
        Reading,     // the camera has its SpO2: the oximeter's reading is asked for
        Calibrated,  // stored
        Failed,      // the measurement gave no SpO2 of its own (see failedEnd())
    };

    struct Parts {
        const tuning::TuningSettings& settings;
        std::string deviceRow;
        capture::MeasurementCamera& camera;
        measurement::RunAfter runAfter;
        history::UserDefaults& defaults;
        // The camera's, or none when it has none to be known by.
        std::optional<history::CalibrationSource> source;
        std::function<platform::foundation::Instant()> now;
    };

    explicit Spo2CalibrationFlow(Parts parts);
    ~Spo2CalibrationFlow();
    Spo2CalibrationFlow(const Spo2CalibrationFlow&) = delete;
    Spo2CalibrationFlow& operator=(const Spo2CalibrationFlow&) = delete;

    // Told after each change of what the flow holds.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }
    // Where the camera hands its frames: the flow's measurement.
    capture::FrameLevelsSink& levelsSink();

    Step step() const { return step_; }
    const std::optional<history::CalibrationSource>& source() const { return parts_.source; }
    // The calibration stored for the camera now; none before one.
    const std::optional<history::StoredSpo2Calibration>& stored() const { return stored_; }

    // While measuring: the seconds of the countdown left (0 once measuring),
    // the share of the values needed so far, the finger check.
    int countdownLeft() const { return countdownLeft_; }
    double progress() const;
    processing::PulseCheck check() const { return check_; }
    // Once measured: the camera's own values.
    std::optional<float> heartrate() const { return heartrate_; }
    std::optional<float> cameraSpo2() const { return cameraSpo2_; }
    // Failed: how the measurement ended.
    measurement::MeasurementEnd failedEnd() const { return failedEnd_; }

    // Ready, Calibrated or Failed: measures (again).
    void start();
    // Back to what is stored (Ready or Calibrated), read anew; a measurement
    // or a reading under way ends with nothing stored.
    void cancel();
    // Reading: stores the calibration from `reading`; the failure, with the
    // step unchanged, when it is not from 70 to 100 or cannot be stored
    // (`problem` says why).
    std::optional<CalibrationFailure> enterReading(double reading, std::string& problem);
    // Removes the stored calibration; false, with `problem`, when it stays.
    bool remove(std::string& problem);

private:
    void onEvent(const measurement::MeasurementEvent& event);
    void settle(); // Ready or Calibrated, by what is stored
    void changed();

    Parts parts_;
    std::unique_ptr<measurement::MeasurementTraces> traces_;
    std::shared_ptr<processing::HeartrateEstimator> heartrateProcessing_;
    std::shared_ptr<processing::Spo2Estimator> spo2Processing_;
    std::unique_ptr<measurement::MeasurementSession> session_;
    std::function<void()> changed_;
    Step step_ = Step::Ready;
    std::optional<history::StoredSpo2Calibration> stored_;
    int countdownLeft_ = 0;
    double heartrateProgress_ = 0.0;
    double spo2Progress_ = 0.0;
    processing::PulseCheck check_ = processing::PulseCheck::Collecting;
    std::optional<float> heartrate_;
    std::optional<float> cameraSpo2_;
    measurement::MeasurementEnd failedEnd_ = measurement::MeasurementEnd::Stopped;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0); // for the countdown's delayed steps
};

} // namespace lumitra::lifecycle
