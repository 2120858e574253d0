#pragma once

#include "capture/MeasurementCamera.h"
#include "measurement/SessionDetail.h"
#include "processing/PulseCheck.h"
#include "processing/QualityGrade.h"
#include "processing/ShownSpo2.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace lumitra::measurement {

// The two quantities a measurement takes, each on its own side of the screen.
enum class MeasuredSide { Heartrate, Spo2 };

// Why START did nothing.
enum class StartRefusal {
    UnusableSettings, // the tuning settings could not be loaded
    NothingSelected,  // neither side is selected
    NoCameraAccess,   // the platform denies the camera
    Spo2NeedsCalibration, // SpO2 alone is selected, and it is not measured without a calibration for this camera
};

// How a measurement that had started came to its end.
enum class MeasurementEnd {
    Finished,         // every selected side has its value; stored
    Spo2Unmeasurable, // stored with the heart rate alone: the light cannot give an SpO2
    Spo2TooLate,      // stored with the heart rate alone: no SpO2 in the time allowed after it
    Stopped,          // STOP
    WeakSignal,       // too many low SpO2 values in a row
    NoPulse,          // no pulse for the heart-rate row's "noPulseStopSeconds"
    SourceEnded,      // a recording ran out before every side had its value
    CameraFailed,     // the camera did not start
};

// True for the ends that store a record.
constexpr bool isStored(MeasurementEnd end)
{
    return end == MeasurementEnd::Finished || end == MeasurementEnd::Spo2Unmeasurable ||
           end == MeasurementEnd::Spo2TooLate;
}

namespace measurement_event {

struct StartRefused {
    StartRefusal reason;
    std::string problem; // UnusableSettings: what is wrong with which file
};
// START went through: values, traces and estimators are reset and the
// camera is starting. `spo2Withheld`: why this measurement takes no SpO2
// although it was selected.
struct Started {
    std::optional<processing::Spo2Withheld> spo2Withheld;
    bool spo2Calibrated = false; // the SpO2 shown goes through the camera's calibration
};
// The finger goes on the lens now; frames count but are not measured until
// countdownFinished().
struct CountdownStarted {
    double seconds;
};
struct MeasuringStarted {};
// A measured frame's pulse value, for the live trace.
struct FrameMeasured {
    float pulse;
};
// The heart rate has measured enough frames for the live trace to mean something.
struct TraceReady {};
// A side's estimate was accepted; `median` is the median of the newest
// accepted values as shown (an SpO2 calibrated where the camera has a
// calibration; `value` is the estimate itself), and `progress` the share of
// the needed count.
struct EstimateAccepted {
    MeasuredSide side;
    float value;
    int frame;         // the frame counter, from the camera's start
    float diffPercent; // heart rate only
    float median;
    double progress;
    int windowFrames = 0; // heart rate: the newest frames the estimate read; 0: the row's whole window
};
struct EstimateRejected {
    MeasuredSide side;
    float value;
    int frame;
};
// A side has no current value any more (a run of failures, or a low SpO2).
struct ValueLost {
    MeasuredSide side;
};
// What the frames say about the finger changed.
struct SignalAdvice {
    processing::PulseCheck check;
};
// A side has its final value, as shown (an SpO2 calibrated where the camera
// has a calibration).
struct SideFinished {
    MeasuredSide side;
    float value;
};
// The measurement is over. The values are those stored (0 for a side not
// selected or not measured); `missingHeartrate`/`missingSpo2` name what a
// recording that ran out had not found yet; `check` is the finger check
// that ended it on NoPulse, `cameraProblem` why the camera did not start;
// `quality` grades a stored result; `detail`, for a stored end with a heart
// rate, what its detail view shows. `spo2` is the value shown and stored
// (calibrated when `spo2Calibrated`); `spo2Withheld` says why an SpO2 that
// was selected was not measured.
struct MeasurementEnded {
    MeasurementEnd reason;
    double heartrate = 0.0;
    double spo2 = 0.0;
    bool spo2Calibrated = false;
    std::optional<processing::Spo2Withheld> spo2Withheld;
    std::chrono::system_clock::time_point at{};
    bool missingHeartrate = false;
    bool missingSpo2 = false;
    processing::PulseCheck check = processing::PulseCheck::Collecting;
    capture::CameraStartProblem cameraProblem = capture::CameraStartProblem::None;
    std::shared_ptr<const SessionDetail> detail;
    std::optional<processing::ResultQuality> quality;
};

} // namespace measurement_event

using MeasurementEvent =
    std::variant<measurement_event::StartRefused, measurement_event::Started, measurement_event::CountdownStarted,
                 measurement_event::MeasuringStarted, measurement_event::FrameMeasured, measurement_event::TraceReady,
                 measurement_event::EstimateAccepted, measurement_event::EstimateRejected,
                 measurement_event::ValueLost, measurement_event::SignalAdvice, measurement_event::SideFinished,
                 measurement_event::MeasurementEnded>;

using MeasurementObserver = std::function<void(const MeasurementEvent&)>;

// Overloaded lambdas for std::visit.
template <class... Handlers>
struct EventHandlers : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
EventHandlers(Handlers...) -> EventHandlers<Handlers...>;

} // namespace lumitra::measurement
