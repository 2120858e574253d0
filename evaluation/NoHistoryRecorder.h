#pragma once

#include "measurement/MeasurementRecorder.h"

namespace lumitra::evaluation {

// A recorder for measurements that must leave nothing behind: no history,
// no last values, no health samples, no rating events.
class NoHistoryRecorder final : public measurement::MeasurementRecorder {
public:
    void saveHeartrate(double, double, bool, std::chrono::system_clock::time_point, const measurement::LabelFlags&,
                       std::optional<processing::QualityGrade>, const measurement::SessionDetail*) override
    {
    }
    void setLastHeartrate(float) override {}
    void setLastSpo2(float) override {}
    void writeHeartrateToHealth(double, std::chrono::system_clock::time_point) override {}
    void writeSpo2ToHealth(double, std::chrono::system_clock::time_point) override {}
    void recordSignificantEvent() override {}
};

} // namespace lumitra::evaluation
