#pragma once

#include "processing/CalibratedSpo2.h"
#include "processing/Estimators.h"
#include "processing/LensCheck.h"
#include "processing/PulseRateTracker.h"
#include "tuning/TuningRows.h"

#include <memory>
#include <string>

namespace lumitra::processing {

// The estimators' settings from a row; keys it does not give keep the
// estimator's defaults.
PulseRateSettings pulseRateSettingsFrom(const tuning::HeartrateTuning& row);
CalibratedSpo2Settings calibratedSpo2SettingsFrom(const tuning::Spo2Tuning& row);

// The pulse-rate tracker over the colour traces; its settings are read
// from the row once.
class PulseRateProcessing final : public HeartrateEstimator {
public:
    explicit PulseRateProcessing(const tuning::HeartrateTuning& row);

    void reset() override;
    // Without the colours the pulse trace stands for all three.
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse) override;
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse, const ColourTraces& colours) override;
    bool isDone(std::size_t acceptedEstimates) const override;
    // What the newest frames show first; a pulse found in either the short
    // window or the heart rate's own newest window is a pulse.
    PulseCheck pulseCheck() const override { return check_; }
    PulseCheck checkFrames(const ColourTraces& colours) override;
    bool checksEveryFrame() const override { return true; }
    // The tracker reads a shorter window until the full one has come.
    std::size_t framesBeforeFirstEstimate(std::size_t windowFrames) const override;
    const PulseRateTracker& tracker() const { return tracker_; }

private:
    PulseCheck newestCheck() const;
    void holdPulse();

    int needed_;
    PulseRateTracker tracker_;
    LensCheck lens_;
    std::size_t trackedFrames_ = 0; // frames of the tracker's newest update
    std::size_t checkedFrames_ = 0; // frames of the lens check's newest update
    std::size_t pulseFrames_ = 0;   // frames when a pulse was last found
    PulseCheck check_ = PulseCheck::Collecting;
};

// The calibrated ratio of ratios; its settings are read from the row once.
class CalibratedSpo2Processing final : public Spo2Estimator {
public:
    explicit CalibratedSpo2Processing(const tuning::Spo2Tuning& row);

    void reset() override {}
    float calculateSpo2(const ColourTraces& traces, platform::foundation::TextSink* label) override;
    bool isDone(std::size_t acceptedValues) const override;
    bool lightCanGiveSpo2() const override { return estimator_.lightUsable(); }

private:
    int needed_;
    CalibratedSpo2 estimator_;
};

// The estimators the rows name.
std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(const tuning::HeartrateTuning& heartrateRow);
std::unique_ptr<Spo2Estimator> makeSpo2Estimator(const tuning::Spo2Tuning& spo2Row, const std::string& deviceRow);

} // namespace lumitra::processing
