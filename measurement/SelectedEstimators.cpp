/*
 * Chooses the heart-rate and SpO2 estimators that the tuning settings name and builds them. The
 * factories read a name from the settings row and fall back to the default method when it is
 * absent or unknown. The two classes here adapt the pulse-rate tracker and the calibrated SpO2
 * estimator to the common interfaces: they feed them the raw colour values in Data and compare the
 * number of collected values there with the number the settings ask for.
 */
#include "measurement/SelectedEstimators.h"

#include "measurement/Data.h"
#include "measurement/TuningSettings.h"
#include "platform/Log.h"
#include "platform/TextSink.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"

#include <cstdio>

namespace lumitra {
namespace {

std::string nameIn(const SettingsDictionary& row, const char* fallback)
{
    // A missing key and a value that is not a string both give the fallback. An unknown name
    // passes through unchanged, so that the factories can log it.
    const auto* value = row.value(kEstimatorKey);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

double numberOr(const SettingsDictionary& row, const char* key, double fallback)
{
    // The fallback covers only an absent key; a present one is always read from the row.
    return row.value(key) ? row.number(key) : fallback;
}

} // namespace

std::string heartrateEstimatorName(const TuningSettings& settings)
{
    return nameIn(settings.heartrate(), kCosinePeakEstimator);
}

std::string spo2EstimatorName(const TuningSettings& settings)
{
    return nameIn(settings.spo2(), kRatioOfRatiosEstimator);
}

PulseRateSettings pulseRateSettingsFrom(const SettingsDictionary& row)
{
    // Starts from the struct's own defaults and replaces just the keys the row has, so an empty
    // row gives the default settings.
    PulseRateSettings settings;
    settings.windowFrames = row.value("rawDataSize") ? row.integer("rawDataSize") : settings.windowFrames;
    // The cast drops the fraction: a minimumFrames of 90.7 in the row becomes 90.
    settings.minimumFrames = static_cast<int>(numberOr(row, "minimumFrames", settings.minimumFrames));
    settings.lowestBpm = numberOr(row, "minimumBpm", settings.lowestBpm);
    settings.highestBpm = numberOr(row, "maximumBpm", settings.highestBpm);
    settings.minimumPeakShare = numberOr(row, "minimumPeakShare", settings.minimumPeakShare);
    settings.minimumCorrelation = numberOr(row, "minimumCorrelation", settings.minimumCorrelation);
    settings.minimumRegularity = numberOr(row, "minimumRegularity", settings.minimumRegularity);
    settings.agreeingEstimates = static_cast<int>(numberOr(row, "agreeingEstimates", settings.agreeingEstimates));
    settings.agreementPercent = numberOr(row, "agreementPercent", settings.agreementPercent);
    return settings;
}

CalibratedSpo2Settings calibratedSpo2SettingsFrom(const SettingsDictionary& row)
{
    CalibratedSpo2Settings settings;
    settings.windowFrames = row.value("rawDataSize") ? row.integer("rawDataSize") : settings.windowFrames;
    settings.calibrationA = numberOr(row, "calibrationA", settings.calibrationA);
    settings.calibrationB = numberOr(row, "calibrationB", settings.calibrationB);
    settings.lowest = numberOr(row, "lowestSpo2", settings.lowest);
    settings.highest = numberOr(row, "highestSpo2", settings.highest);
    settings.minimumCorrelation = numberOr(row, "minimumCorrelation", settings.minimumCorrelation);
    return settings;
}

PulseRateProcessing::PulseRateProcessing(Data& data, const TuningSettings& settings)
    : data_(data), settings_(settings), tracker_(pulseRateSettingsFrom(settings.heartrate()))
{
}

HeartrateEstimate PulseRateProcessing::calculateHeartrate()
{
    // The tracker gets all three colours on each call and keeps its state between calls, so one
    // object must serve the whole measurement. Its check is read after the update, to log the
    // verdict that goes with this estimate.
    auto estimate = tracker_.update(data_.rawRedValues(), data_.rawGreenValues(), data_.rawBlueValues());
    LUMITRA_DEBUG("pulse rate %.1f quality %.0f (%s)", static_cast<double>(estimate.heartrate),
                  static_cast<double>(estimate.diffPercent), pulseCheckName(tracker_.check()));
    return estimate;
}

bool PulseRateProcessing::isDone() const
{
    const int needed = settings_.heartrate().integer("neededValidHeartrate");
    // The count must match exactly: with 5 needed, 4 and 6 values both give false, so this has to
    // be asked after each value added. The sign is tested first because a negative number cast to
    // size_t would become huge; a negative setting is never done.
    return needed >= 0 && data_.fourierValues().size() == static_cast<size_t>(needed);
}

CalibratedSpo2Processing::CalibratedSpo2Processing(Data& data, const TuningSettings& settings)
    : data_(data), settings_(settings), estimator_(calibratedSpo2SettingsFrom(settings.spo2()))
{
}

float CalibratedSpo2Processing::calculateSpo2(TextSink* label)
{
    // The estimate comes first, so that the ratio written to the label and the log is read after
    // this window has been worked through.
    const float spo2 = estimator_.estimate(data_.rawRedValues(), data_.rawGreenValues(), data_.rawBlueValues());
    // The label is optional; the value returned does not depend on it.
    if (label != nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "R=%.3f spo2=%.1f", estimator_.ratio(), static_cast<double>(spo2));
        label->setText(text);
    }
    LUMITRA_DEBUG("calibrated spo2 %.1f, R %.3f", static_cast<double>(spo2), estimator_.ratio());
    return spo2;
}

bool CalibratedSpo2Processing::isDone() const
{
    const int needed = settings_.spo2().integer("neededValidSpo2");
    // Works as for the heart rate: exactly the needed number of values, and never done when that
    // number is negative.
    return needed >= 0 && data_.spo2Values().size() == static_cast<size_t>(needed);
}

std::unique_ptr<HeartrateEstimator> makeHeartrateEstimator(Data& data, const TuningSettings& settings)
{
    const std::string name = heartrateEstimatorName(settings);
    if (name == kPulseRateEstimator)
        return std::make_unique<PulseRateProcessing>(data, settings);
    // Reached by the default name and by unknown ones; only the unknown ones are logged, and both
    // get the default estimator, so a misspelt name does not stop a measurement.
    if (name != kCosinePeakEstimator)
        LUMITRA_ERROR("Unknown heart-rate estimator \"%s\" in the settings; using \"%s\"", name.c_str(),
                      kCosinePeakEstimator);
    return std::make_unique<HeartrateProcessing>(data, settings);
}

std::unique_ptr<Spo2Estimator> makeSpo2Estimator(Data& data, const TuningSettings& settings,
                                                 const std::string& deviceModelKey)
{
    const std::string name = spo2EstimatorName(settings);
    if (name == kCalibratedSpo2Estimator)
        return std::make_unique<CalibratedSpo2Processing>(data, settings);
    if (name != kRatioOfRatiosEstimator)
        LUMITRA_ERROR("Unknown SpO2 estimator \"%s\" in the settings; using \"%s\"", name.c_str(),
                      kRatioOfRatiosEstimator);
    // Only this estimator takes the device model key; the calibrated one gets its constants from
    // the settings row.
    return std::make_unique<Spo2Processing>(data, settings, deviceModelKey);
}

} // namespace lumitra
