#pragma once

#include "processing/CalibratedSpo2.h"
#include "processing/Estimators.h"
#include "processing/PulseRateTracker.h"

#include <memory>
#include <string>

namespace lumitra {

class Data;
class SettingsDictionary;
class TuningSettings;

// The row key that picks an estimator, and the names it takes.
constexpr const char* kEstimatorKey = "estimator";
constexpr const char* kCosinePeakEstimator = "cosinePeak";       // the heart-rate default
constexpr const char* kPulseRateEstimator = "pulseRate";
constexpr const char* kRatioOfRatiosEstimator = "ratioOfRatios"; // the SpO2 default
constexpr const char* kCalibratedSpo2Estimator = "calibrated";

std::string heartrateEstimatorName(const TuningSettings& settings);
std::string spo2EstimatorName(const TuningSettings& settings);

PulseRateSettings pulseRateSettingsFrom(const SettingsDictionary& row);
CalibratedSpo2Settings calibratedSpo2SettingsFrom(const SettingsDictionary& row);

// The pulse-rate tracker over the measurement's traces.
class PulseRateProcessing final : public HeartrateEstimator {
public:
    PulseRateProcessing(Data& data, const TuningSettings& settings);

    void reset() override { tracker_.reset(); }
    HeartrateEstimate calculateHeartrate() override;
    bool isDone() const override;
    PulseCheck pulseCheck() const override { return tracker_.check(); }

private:
    Data& data_;
    const TuningSettings& settings_;
    PulseRateTracker tracker_;
};

// The calibrated ratio of ratios over the measurement's traces.
class CalibratedSpo2Processing final : public Spo2Estimator {
public:
    CalibratedSpo2Processing(Data& data, const TuningSettings& settings);

    void reset() override {}
    float calculateSpo2(TextSink* label) override;
    bool isDone() const override;

private:
    Data& data_;
    const TuningSettings& settings_;
    CalibratedSpo2 estimator_;
};

// The estimators the rows in force name; unknown names are logged and the
// specified estimators used.
std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(Data& data, const TuningSettings& settings);
std::unique_ptr<Spo2Estimator> makeSpo2Estimator(Data& data, const TuningSettings& settings,
                                                 const std::string& deviceModelKey);

} // namespace lumitra
