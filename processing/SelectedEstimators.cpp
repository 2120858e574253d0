/*
 * Builds the heart-rate and SpO2 estimators that tuning rows select, and fits the pulse-rate
 * tracker and the calibrated SpO2 estimator to the common interfaces. On the heart-rate side two
 * checks look at the colours: the lens check through checkFrames and the tracker through
 * calculateHeartrate. Both paths end in holdPulse, which leaves one combined answer in check_.
 * Each path also stores its frame count, and the difference tells how old the tracker's answer is,
 * so the counts must come from traces that grow together until reset.
 */
#include "processing/SelectedEstimators.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TextSink.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"

#include <algorithm>
#include <cstdio>

namespace lumitra::processing {
// The window length and the lowest rate come from the row itself, the highest rate and the other
// values from its pulseRate part, so the two ends of the rate range are set in different places.
PulseRateSettings pulseRateSettingsFrom(const tuning::HeartrateTuning& row)
{
    PulseRateSettings settings;
    const tuning::PulseRateRow& own = row.pulseRate;
    settings.windowFrames = row.rawDataSize.value_or(settings.windowFrames);
    settings.minimumFrames = own.minimumFrames.value_or(settings.minimumFrames);
    settings.firstEstimateFrames = own.firstEstimateFrames.value_or(settings.firstEstimateFrames);
    settings.lowestBpm = row.minimumBpm.value_or(settings.lowestBpm);
    settings.highestBpm = own.maximumBpm.value_or(settings.highestBpm);
    settings.minimumPeakShare = own.minimumPeakShare.value_or(settings.minimumPeakShare);
    settings.minimumCorrelation = own.minimumCorrelation.value_or(settings.minimumCorrelation);
    settings.minimumRegularity = own.minimumRegularity.value_or(settings.minimumRegularity);
    settings.intervalTolerance = own.intervalTolerance.value_or(settings.intervalTolerance);
    settings.minimumAsymmetry = own.minimumAsymmetry.value_or(settings.minimumAsymmetry);
    settings.agreeingEstimates = own.agreeingEstimates.value_or(settings.agreeingEstimates);
    settings.agreementPercent = own.agreementPercent.value_or(settings.agreementPercent);
    settings.beatCountTolerance = own.beatCountTolerance.value_or(settings.beatCountTolerance);
    settings.movementFactor = own.movementFactor.value_or(settings.movementFactor);
    return settings;
}

CalibratedSpo2Settings calibratedSpo2SettingsFrom(const tuning::Spo2Tuning& row)
{
    CalibratedSpo2Settings settings;
    const tuning::CalibratedRow& own = row.calibrated;
    settings.windowFrames = row.rawDataSize.value_or(settings.windowFrames);
    // Settled before the blue pair, which falls back on these two results and not on the blue
    // defaults in settings.
    settings.calibrationA = own.calibrationA.value_or(settings.calibrationA);
    settings.calibrationB = own.calibrationB.value_or(settings.calibrationB);
    // A row without a line of its own for blue uses the green one.
    settings.blueCalibrationA = own.blueCalibrationA.value_or(settings.calibrationA);
    // Each blue coefficient falls back separately: a row that gives only the blue A is used with
    // the green B.
    settings.blueCalibrationB = own.blueCalibrationB.value_or(settings.calibrationB);
    settings.lowest = own.lowestSpo2.value_or(settings.lowest);
    settings.highest = own.highestSpo2.value_or(settings.highest);
    settings.minimumCorrelation = own.minimumCorrelation.value_or(settings.minimumCorrelation);
    // Any other value, a missing one included, selects Spread; the default in settings is not
    // consulted here.
    settings.redSwing = own.redSwing == "alongPulse" ? RedSwing::AlongPulse : RedSwing::Spread;
    return settings;
}

PulseRateProcessing::PulseRateProcessing(const tuning::HeartrateTuning& row)
    : needed_(row.neededValidHeartrate), tracker_(pulseRateSettingsFrom(row)), lens_(pulseRateSettingsFrom(row))
{
}

// The counts must go back with the two checks: a pulseFrames_ left from a longer recording would
// let holdPulse report a pulse that the new one never showed.
void PulseRateProcessing::reset()
{
    tracker_.reset();
    lens_.reset();
    trackedFrames_ = 0;
    checkedFrames_ = 0;
    pulseFrames_ = 0;
    check_ = PulseCheck::Collecting;
}

PulseCheck PulseRateProcessing::checkFrames(const ColourTraces& colours)
{
    // The shortest trace counts, so a frame is included once all three colours have it. Set before
    // holdPulse, which measures the pulse's age against it.
    checkedFrames_ = std::min({colours.red.size(), colours.green.size(), colours.blue.size()});
    lens_.update(colours.red, colours.green, colours.blue);
    holdPulse();
    return check_;
}

// A pulse found in the newest seconds still holds while a window now and
// then misses it, as long as the light is a fingertip's and nothing moved:
// "no pulse" under a steady pulse would only confuse.
void PulseRateProcessing::holdPulse()
{
    constexpr std::size_t kHoldFrames = 45;
    const PulseCheck now = newestCheck();
    // Only a pulse really found moves this mark. A held one does not, so holding cannot prolong
    // itself: with a pulse last found at frame 300, NoPulse is covered up to frame 344 and shows
    // from 345.
    if (now == PulseCheck::Pulse)
        pulseFrames_ = checkedFrames_;
    const bool held = now == PulseCheck::NoPulse && pulseFrames_ > 0 && checkedFrames_ < pulseFrames_ + kHoldFrames;
    check_ = held ? PulseCheck::Pulse : now;
}

PulseCheck PulseRateProcessing::newestCheck() const
{
    // The tracker's check holds until its next update; once the heart rate
    // is done it is not updated any more and says nothing of the newest frames.
    constexpr std::size_t kFreshFrames = 15;
    // A tracker update at frame 300 counts up to frame 315; from 316 on the tracker is treated as
    // still collecting.
    const bool trackerFresh = trackedFrames_ > 0 && trackedFrames_ + kFreshFrames >= checkedFrames_;
    const PulseCheck tracked = trackerFresh ? tracker_.check() : PulseCheck::Collecting;
    // The lens check decides, and the tracker is heard only where the lens is still collecting or
    // sees no pulse. Dark, clipped, missing-finger and moved results stand even when the tracker
    // still reports a pulse.
    switch (const PulseCheck lens = lens_.check()) {
    case PulseCheck::Collecting: return tracked;
    case PulseCheck::Pulse: return lens;
    case PulseCheck::NoPulse: return tracked == PulseCheck::Pulse ? tracked : lens;
    case PulseCheck::Dark:
    case PulseCheck::Clipped:
    case PulseCheck::NoFinger:
    case PulseCheck::Moved: return lens;
    }
    // The switch has no default; a value outside its cases ends here and is passed on unchanged.
    return lens_.check();
}

HeartrateEstimate PulseRateProcessing::calculateHeartrate(std::span<const float> pulse)
{
    return calculateHeartrate(pulse, {pulse, pulse, pulse});
}

// The pulse trace is ignored here; the tracker works from the colours alone.
HeartrateEstimate PulseRateProcessing::calculateHeartrate(std::span<const float>, const ColourTraces& colours)
{
    auto estimate = tracker_.update(colours.red, colours.green, colours.blue);
    trackedFrames_ = std::min({colours.red.size(), colours.green.size(), colours.blue.size()});
    // The lens check may already have seen more frames than this update, so the count must not go
    // back. Without calls to checkFrames, this is what moves it on.
    checkedFrames_ = std::max(checkedFrames_, trackedFrames_);
    // Runs after the tracker's update, so that check_ takes in its new result without waiting for
    // the next lens check.
    holdPulse();
    LUMITRA_DEBUG("pulse rate %.1f quality %.0f (%s)", static_cast<double>(estimate.heartrate),
                  static_cast<double>(estimate.diffPercent), pulseCheckName(tracker_.check()));
    return estimate;
}

std::size_t PulseRateProcessing::framesBeforeFirstEstimate(std::size_t windowFrames) const
{
    const PulseRateSettings& settings = tracker_.settings();
    // Zero or less turns the early first estimate off, and the full window is awaited. Otherwise
    // the minimum still applies: a first estimate at 150 with a minimum of 200 waits for 200.
    if (settings.firstEstimateFrames <= 0)
        return windowFrames;
    return static_cast<std::size_t>(std::max(settings.firstEstimateFrames, settings.minimumFrames));
}

bool PulseRateProcessing::isDone(std::size_t acceptedEstimates) const
{
    // A negative need means never done, so the estimator does not end the measurement by count.
    // The test is for equality: with 5 needed, 5 accepted is done but 6 is not, so ask after each
    // accepted estimate.
    return needed_ >= 0 && acceptedEstimates == static_cast<std::size_t>(needed_);
}

CalibratedSpo2Processing::CalibratedSpo2Processing(const tuning::Spo2Tuning& row)
    : needed_(row.neededValidSpo2), estimator_(calibratedSpo2SettingsFrom(row))
{
}

float CalibratedSpo2Processing::calculateSpo2(const ColourTraces& traces, platform::foundation::TextSink* label)
{
    // Estimated before ratio() is read for the label and the log. The label is optional; a null
    // one skips only the text.
    const float spo2 = estimator_.estimate(traces.red, traces.green, traces.blue);
    if (label != nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "R=%.3f spo2=%.1f", estimator_.ratio(), static_cast<double>(spo2));
        label->setText(text);
    }
    LUMITRA_DEBUG("calibrated spo2 %.1f, R %.3f", static_cast<double>(spo2), estimator_.ratio());
    return spo2;
}

bool CalibratedSpo2Processing::isDone(std::size_t acceptedValues) const
{
    return needed_ >= 0 && acceptedValues == static_cast<std::size_t>(needed_);
}

// Any name other than the pulse-rate one, an unknown one included, gets HeartrateProcessing.
std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(const tuning::HeartrateTuning& heartrateRow)
{
    if (heartrateRow.estimator == tuning::kPulseRateEstimator)
        return std::make_unique<PulseRateProcessing>(heartrateRow);
    return std::make_unique<HeartrateProcessing>(heartrateRow);
}

// Works the same way for SpO2; deviceRow matters only to Spo2Processing, as the calibrated
// estimator takes everything from its row.
std::unique_ptr<Spo2Estimator> makeSpo2Estimator(const tuning::Spo2Tuning& spo2Row, const std::string& deviceRow)
{
    if (spo2Row.estimator == tuning::kCalibratedSpo2Estimator)
        return std::make_unique<CalibratedSpo2Processing>(spo2Row);
    return std::make_unique<Spo2Processing>(spo2Row, deviceRow);
}

} // namespace lumitra::processing
