#pragma once

#include "processing/Estimators.h"

#include <string>

namespace lumitra::tuning {
struct Spo2Tuning;
} // namespace lumitra::tuning

namespace lumitra::processing {


// Blood-oxygen saturation from the newest stretch of the colour traces: the
// swing (AC) and the level (DC) of the traces in a ratio of ratios. The
// "useNewAlgorithm" setting picks one of two computations.
class Spo2Processing final : public Spo2Estimator {
public:
    // The device model key decides the old algorithm's window and the
    // substitutions made on the oldest phones.
    // settings: the SpO2 tuning row, read at every estimate.
    Spo2Processing(const tuning::Spo2Tuning& settings, std::string deviceRow);

    void reset() override {}
    // SpO2 in percent; 0 when the window gives no valid value. The new
    // algorithm writes a diagnostic line into the label, which may be null.
    float calculateSpo2(const ColourTraces& traces, platform::foundation::TextSink* label) override;
    bool isDone(std::size_t acceptedValues) const override;

private:
    float oldAlgorithm(const ColourTraces& traces) const;
    float newAlgorithm(const ColourTraces& traces, platform::foundation::TextSink* label) const;

    bool oldestDeviceRow_; // "iphone4" or "iphone4s": a longer window and substitutes for dark levels
    const tuning::Spo2Tuning& settings_;
};

} // namespace lumitra::processing
