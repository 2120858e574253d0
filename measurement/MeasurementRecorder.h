#pragma once

#include "measurement/MeasurementEvents.h"

#include <array>
#include <chrono>
#include <optional>

namespace lumitra::measurement {

using LabelFlags = std::array<bool, 7>;

// Where a finished measurement goes: the history, the health store and the
// rating prompt.
class MeasurementRecorder {
public:
    virtual ~MeasurementRecorder() = default;
    // `grade`: how far the result can be trusted; none when it was not graded.
    // `detail`: what the record's detail view shows; null for none.
    // `spo2Calibrated`: the SpO2 was mapped by the camera's calibration.
    virtual void saveHeartrate(double heartrate, double spo2, bool spo2Calibrated, std::chrono::system_clock::time_point date,
                               const LabelFlags& labels, std::optional<processing::QualityGrade> grade,
                               const SessionDetail* detail) = 0;
    virtual void setLastHeartrate(float heartrate) = 0;
    virtual void setLastSpo2(float spo2) = 0;
    // `date`: when it was measured, the date of its record.
    virtual void writeHeartrateToHealth(double heartrate, std::chrono::system_clock::time_point date) = 0;
    virtual void writeSpo2ToHealth(double spo2, std::chrono::system_clock::time_point date) = 0;
    virtual void recordSignificantEvent() = 0;
};

// The recorder as an observer of a measurement: a stored end saves the
// record, writes its values to the health store (in the order their sides
// finished), keeps them as the last ones and counts as a significant event.
// An end that stores nothing leaves all of these as they were.
MeasurementObserver recordingObserver(MeasurementRecorder& recorder);

} // namespace lumitra::measurement
