#pragma once

#include "processing/Estimators.h"

#include <string>

namespace lumitra {

class Data;
class TuningSettings;

// Blood-oxygen saturation from the newest stretch of the colour traces: the
// swing (AC) and the level (DC) of the traces in a ratio of ratios. The
// "useNewAlgorithm" setting picks one of two computations.
class Spo2Processing final : public Spo2Estimator {
public:
    static Spo2Processing& instance();

    // The device model key decides the old algorithm's window and the
    // substitutions made on the oldest phones.
    Spo2Processing(Data& data, const TuningSettings& settings, std::string deviceModelKey);

    void reset() override {}
    // SpO2 in percent; 0 when the window gives no valid value. The new
    // algorithm writes a diagnostic line into the label, which may be null.
    float calculateSpo2(TextSink* label) override;
    bool isDone() const override;

    bool usingIphone4or4s() const { return usingIphone4or4s_; }

private:
    float oldAlgorithm() const;
    float newAlgorithm(TextSink* label) const;

    bool usingIphone4or4s_;
    Data& data_;
    const TuningSettings& settings_;
};

} // namespace lumitra
