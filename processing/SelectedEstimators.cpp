/*
 * Turns a row of settings into the heart-rate and SpO2 estimators that it names. The two make
 * functions read the name and build either a class implemented here or the default estimator,
 * which also stands in for an unknown name. The classes here are thin adapters: their constructors
 * translate the row into a settings struct once, and later calls pass the colour traces on to the
 * tracker or estimator they hold and log the result.
 */
#include "processing/SelectedEstimators.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TextSink.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"
#include "tuning/SettingsDictionary.h"

#include <algorithm>
#include <cstdio>

namespace lumitra {
namespace {

// A value that is present but not a string counts as missing, so a number under this key selects
// the fallback without an error in the log.
std::string nameIn(const SettingsDictionary& row, const char* fallback)
{
    const auto* value = row.value(kEstimatorKey);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

double numberOr(const SettingsDictionary& row, const char* key, double fallback)
{
    return row.value(key) ? row.number(key) : fallback;
}

} // namespace

std::string heartrateEstimatorName(const SettingsDictionary& row) { return nameIn(row, kCosinePeakEstimator); }

std::string spo2EstimatorName(const SettingsDictionary& row) { return nameIn(row, kRatioOfRatiosEstimator); }

// Each field's own initial value serves as its fallback, so an empty row gives the struct's
// defaults. framesPerSecond is not read from the row and stays at 15, the rate by which the
// tracker turns spectrum bins into bpm.
PulseRateSettings pulseRateSettingsFrom(const SettingsDictionary& row)
{
    PulseRateSettings settings;
    // The cast drops fractions, and the tracker later clamps the window to 8..1024 frames: 2000
    // becomes 1024.
    settings.windowFrames = static_cast<int>(numberOr(row, "rawDataSize", settings.windowFrames));
    settings.minimumFrames = static_cast<int>(numberOr(row, "minimumFrames", settings.minimumFrames));
    settings.firstEstimateFrames =
        static_cast<int>(numberOr(row, "firstEstimateFrames", settings.firstEstimateFrames));
    settings.lowestBpm = numberOr(row, "minimumBpm", settings.lowestBpm);
    settings.highestBpm = numberOr(row, "maximumBpm", settings.highestBpm);
    settings.minimumPeakShare = numberOr(row, "minimumPeakShare", settings.minimumPeakShare);
    settings.minimumCorrelation = numberOr(row, "minimumCorrelation", settings.minimumCorrelation);
    settings.minimumRegularity = numberOr(row, "minimumRegularity", settings.minimumRegularity);
    settings.intervalTolerance = numberOr(row, "intervalTolerance", settings.intervalTolerance);
    settings.minimumAsymmetry = numberOr(row, "minimumAsymmetry", settings.minimumAsymmetry);
    settings.agreeingEstimates = static_cast<int>(numberOr(row, "agreeingEstimates", settings.agreeingEstimates));
    settings.agreementPercent = numberOr(row, "agreementPercent", settings.agreementPercent);
    return settings;
}

CalibratedSpo2Settings calibratedSpo2SettingsFrom(const SettingsDictionary& row)
{
    CalibratedSpo2Settings settings;
    settings.windowFrames = static_cast<int>(numberOr(row, "rawDataSize", settings.windowFrames));
    // The green pair must be read before the blue one, whose fallbacks it supplies. Each number
    // falls back by itself: a row with only blueCalibrationA pairs it with the green calibrationB.
    settings.calibrationA = numberOr(row, "calibrationA", settings.calibrationA);
    settings.calibrationB = numberOr(row, "calibrationB", settings.calibrationB);
    // A row without a line of its own for blue uses the green one.
    settings.blueCalibrationA = numberOr(row, "blueCalibrationA", settings.calibrationA);
    settings.blueCalibrationB = numberOr(row, "blueCalibrationB", settings.calibrationB);
    settings.lowest = numberOr(row, "lowestSpo2", settings.lowest);
    settings.highest = numberOr(row, "highestSpo2", settings.highest);
    settings.minimumCorrelation = numberOr(row, "minimumCorrelation", settings.minimumCorrelation);
    const auto* swing = row.value("redSwing");
    // A missing or non-string value keeps the struct's initial choice silently, and so does
    // "spread"; only another unknown word is logged.
    if (swing && swing->is_string()) {
        if (*swing == "alongPulse")
            settings.redSwing = RedSwing::AlongPulse;
        else if (*swing != "spread")
            LUMITRA_ERROR("Unknown \"redSwing\" \"%s\" in the settings; using \"spread\"",
                          swing->get<std::string>().c_str());
    }
    return settings;
}

PulseRateProcessing::PulseRateProcessing(const SettingsDictionary& row)
    : needed_(row.integer("neededValidHeartrate")), tracker_(pulseRateSettingsFrom(row))
{
}

// With one trace in all three places the channels tie, and the tracker keeps the first of equals.
HeartrateEstimate PulseRateProcessing::calculateHeartrate(std::span<const float> pulse)
{
    return calculateHeartrate(pulse, {pulse, pulse, pulse});
}

// The single trace is ignored. The colours must hold every frame since the start, because the
// tracker remembers a step as an index into them. A refused window is returned too, with quality
// 0.
HeartrateEstimate PulseRateProcessing::calculateHeartrate(std::span<const float>, const ColourTraces& colours)
{
    auto estimate = tracker_.update(colours.red, colours.green, colours.blue);
    LUMITRA_DEBUG("pulse rate %.1f quality %.0f (%s)", static_cast<double>(estimate.heartrate),
                  static_cast<double>(estimate.diffPercent), pulseCheckName(tracker_.check()));
    return estimate;
}

// Zero or less means waiting for the caller's whole window. Otherwise the count is raised to
// minimumFrames, below which update() refuses: 60 with a minimum of 90 gives 90.
std::size_t PulseRateProcessing::framesBeforeFirstEstimate(std::size_t windowFrames) const
{
    const PulseRateSettings& settings = tracker_.settings();
    if (settings.firstEstimateFrames <= 0)
        return windowFrames;
    return static_cast<std::size_t>(std::max(settings.firstEstimateFrames, settings.minimumFrames));
}

// A negative count means never done, and is tested before the cast would make it huge. The match
// is exact: with 5 needed, 4 and 6 both give false.
bool PulseRateProcessing::isDone(std::size_t acceptedEstimates) const
{
    return needed_ >= 0 && acceptedEstimates == static_cast<std::size_t>(needed_);
}

CalibratedSpo2Processing::CalibratedSpo2Processing(const SettingsDictionary& row)
    : needed_(row.integer("neededValidSpo2")), estimator_(calibratedSpo2SettingsFrom(row))
{
}

float CalibratedSpo2Processing::calculateSpo2(const ColourTraces& traces, TextSink* label)
{
    const float spo2 = estimator_.estimate(traces.red, traces.green, traces.blue);
    if (label != nullptr) {
        char text[96];
        // Output longer than the buffer is cut to 95 characters and still terminated.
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

std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(const SettingsDictionary& heartrateRow)
{
    const std::string name = heartrateEstimatorName(heartrateRow);
    if (name == kPulseRateEstimator)
        return std::make_unique<PulseRateProcessing>(heartrateRow);
    // A missing name has already become the default here, so only a name that matches neither
    // estimator is logged.
    if (name != kCosinePeakEstimator)
        LUMITRA_ERROR("Unknown heart-rate estimator \"%s\" in the settings; using \"%s\"", name.c_str(),
                      kCosinePeakEstimator);
    return std::make_unique<HeartrateProcessing>(heartrateRow);
}

// The device model key matters only to the default estimator; the calibrated one is built from the
// row alone.
std::unique_ptr<Spo2Estimator> makeSpo2Estimator(const SettingsDictionary& spo2Row, const std::string& deviceModelKey)
{
    const std::string name = spo2EstimatorName(spo2Row);
    if (name == kCalibratedSpo2Estimator)
        return std::make_unique<CalibratedSpo2Processing>(spo2Row);
    if (name != kRatioOfRatiosEstimator)
        LUMITRA_ERROR("Unknown SpO2 estimator \"%s\" in the settings; using \"%s\"", name.c_str(),
                      kRatioOfRatiosEstimator);
    return std::make_unique<Spo2Processing>(spo2Row, deviceModelKey);
}

} // namespace lumitra
