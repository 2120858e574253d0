/*
 * Stands in for the real estimators by replaying a script of results, one entry a call, while
 * completion is still judged from the shared data and settings. Both are held by the estimators
 * beyond construction.
 */
#include "support/MeasurementFakes.h"

#include "measurement/Data.h"
#include "measurement/TuningSettings.h"

namespace lumitra::testing {

ScriptedHeartrateEstimator::ScriptedHeartrateEstimator(const Data& data, const TuningSettings& settings)
    : data_(data), settings_(settings)
{
}

HeartrateEstimate ScriptedHeartrateEstimator::calculateHeartrate()
{
    // The index stops at the last entry, so a script of two plays 0, 1, 1, 1. The script must hold
    // at least one entry, because size() - 1 wraps around at zero.
    const auto& [heartrate, diffPercent] = script[std::min(calls, script.size() - 1)];
    ++calls;
    if (frameOf)
        callFrames.push_back(frameOf());
    HeartrateEstimate estimate;
    estimate.heartrate = heartrate;
    estimate.diffPercent = diffPercent;
    return estimate;
}

bool ScriptedHeartrateEstimator::isDone() const
{
    // Equality, not "at least": a count past the needed number reads as not done.
    return data_.fourierValues().size() ==
           static_cast<size_t>(settings_.heartrate().integer("neededValidHeartrate"));
}

ScriptedSpo2Estimator::ScriptedSpo2Estimator(const Data& data, const TuningSettings& settings)
    : data_(data), settings_(settings)
{
}

float ScriptedSpo2Estimator::calculateSpo2(TextSink* label)
{
    const float value = script[std::min(calls, script.size() - 1)];
    ++calls;
    if (label)
        label->setText("scripted");
    return value;
}

bool ScriptedSpo2Estimator::isDone() const
{
    return data_.spo2Values().size() == static_cast<size_t>(settings_.spo2().integer("neededValidSpo2"));
}

} // namespace lumitra::testing
