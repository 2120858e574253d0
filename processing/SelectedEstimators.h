#pragma once

#include "processing/CalibratedSpo2.h"
#include "processing/Estimators.h"
#include "processing/PulseRateTracker.h"

#include <memory>
#include <string>

namespace lumitra {

class SettingsDictionary;

// The row key that picks an estimator, and the names it takes.
constexpr const char* kEstimatorKey = "estimator";
constexpr const char* kCosinePeakEstimator = "cosinePeak";       // the heart-rate default
constexpr const char* kPulseRateEstimator = "pulseRate";
constexpr const char* kRatioOfRatiosEstimator = "ratioOfRatios"; // the SpO2 default
constexpr const char* kCalibratedSpo2Estimator = "calibrated";

// The estimator a row names, or the default when it names none.
std::string heartrateEstimatorName(const SettingsDictionary& row);
std::string spo2EstimatorName(const SettingsDictionary& row);

PulseRateSettings pulseRateSettingsFrom(const SettingsDictionary& row);
CalibratedSpo2Settings calibratedSpo2SettingsFrom(const SettingsDictionary& row);

// The pulse-rate tracker over the colour traces; its settings are read
// from the row once.
class PulseRateProcessing final : public HeartrateEstimator {
public:
    explicit PulseRateProcessing(const SettingsDictionary& row);

    void reset() override { tracker_.reset(); }
    // Without the colours the pulse trace stands for all three.
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse) override;
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse, const ColourTraces& colours) override;
    bool isDone(std::size_t acceptedEstimates) const override;
    PulseCheck pulseCheck() const override { return tracker_.check(); }
    // The tracker reads a shorter window until the full one has come.
    std::size_t framesBeforeFirstEstimate(std::size_t windowFrames) const override;
    const PulseRateTracker& tracker() const { return tracker_; }

private:
    int needed_;
    PulseRateTracker tracker_;
};

// The calibrated ratio of ratios; its settings are read from the row once.
class CalibratedSpo2Processing final : public Spo2Estimator {
public:
    explicit CalibratedSpo2Processing(const SettingsDictionary& row);

    void reset() override {}
    float calculateSpo2(const ColourTraces& traces, TextSink* label) override;
    bool isDone(std::size_t acceptedValues) const override;
    bool lightCanGiveSpo2() const override { return estimator_.lightUsable(); }

private:
    int needed_;
    CalibratedSpo2 estimator_;
};

// The estimators the rows name; an unknown name is logged as an error and
// the original estimator used.
std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(const SettingsDictionary& heartrateRow);
std::unique_ptr<Spo2Estimator> makeSpo2Estimator(const SettingsDictionary& spo2Row, const std::string& deviceModelKey);

} // namespace lumitra
