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
    virtual void saveHeartrate(double heartrate, double spo2, std::chrono::system_clock::time_point date,
                               const LabelFlags& labels, std::optional<processing::QualityGrade> grade,
                               const SessionDetail* detail) = 0;
    virtual void setLastHeartrate(float heartrate) = 0;
    virtual void setLastSpo2(float spo2) = 0;
    virtual void writeHeartrateToHealth(double heartrate) = 0;
    virtual void writeSpo2ToHealth(double spo2) = 0;
    virtual void recordSignificantEvent() = 0;
};

// The recorder as an observer of a measurement: each side's final value is
// written to the health store, and a stored end saves the record, keeps its
// values as the last ones and counts as a significant event.
MeasurementObserver recordingObserver(MeasurementRecorder& recorder);

} // namespace lumitra::measurement
