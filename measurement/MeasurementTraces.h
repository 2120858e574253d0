#pragma once

#include "processing/HeartrateEstimate.h"

#include <vector>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::measurement {


// Everything a running measurement collects: the per-frame colour and pulse
// traces, the accepted SpO2 and heart-rate values and the accepted estimate
// records. Lists only grow until the next reset; readers get the list
// itself, not a copy.
class MeasurementTraces {
public:
    explicit MeasurementTraces(const tuning::TuningSettings& settings);

    // Empties all seven lists; the accepted-value lists reserve the needed
    // counts from the settings.
    void reset();

    void addRedValue(float value) { rawRedValues_.push_back(value); }
    void addGreenValue(float value) { rawGreenValues_.push_back(value); }
    void addBlueValue(float value) { rawBlueValues_.push_back(value); }
    void addPulseValue(float value) { pulseValues_.push_back(value); }
    void addSpo2Value(float value) { spo2Values_.push_back(value); }
    void addHeartrateValue(float value) { heartrateValues_.push_back(value); }
    void addHeartrateEstimate(processing::HeartrateEstimate estimate) { heartrateEstimates_.push_back(std::move(estimate)); }

    const std::vector<float>& rawRedValues() const { return rawRedValues_; }
    const std::vector<float>& rawGreenValues() const { return rawGreenValues_; }
    const std::vector<float>& rawBlueValues() const { return rawBlueValues_; }
    const std::vector<float>& pulseValues() const { return pulseValues_; }
    const std::vector<float>& spo2Values() const { return spo2Values_; }
    const std::vector<float>& heartrateValues() const { return heartrateValues_; }
    const std::vector<processing::HeartrateEstimate>& heartrateEstimates() const { return heartrateEstimates_; }

private:
    const tuning::TuningSettings& settings_;
    std::vector<float> rawRedValues_;
    std::vector<float> rawGreenValues_;
    std::vector<float> rawBlueValues_;
    std::vector<float> pulseValues_;
    std::vector<float> spo2Values_;
    std::vector<float> heartrateValues_;
    std::vector<processing::HeartrateEstimate> heartrateEstimates_;
};

} // namespace lumitra::measurement
