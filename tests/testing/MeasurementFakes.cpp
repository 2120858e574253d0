/*
 * Implements the scripted estimators: each calculation ignores its samples, takes the next
 * scripted answer and counts the call, while isDone compares accepted results with the tuning
 * settings.
 */
#include "testing/MeasurementFakes.h"

#include "measurement/Data.h"
#include "tuning/TuningSettings.h"

namespace lumitra::testing {

ScriptedHeartrateEstimator::ScriptedHeartrateEstimator(const Data&, const TuningSettings& settings)
    : settings_(settings)
{
}

HeartrateEstimate ScriptedHeartrateEstimator::calculateHeartrate(std::span<const float>)
{
    // The index stops at the last entry: with two entries, calls 0, 1 and 2 read entries 0, 1 and
    // 1. The script must not be empty, as size() - 1 would wrap around. The same holds for checks.
    const auto& [heartrate, diffPercent] = script[std::min(calls, script.size() - 1)];
    check = checks[std::min(calls, checks.size() - 1)];
    ++calls;
    if (frameOf)
        callFrames.push_back(frameOf());
    HeartrateEstimate estimate;
    estimate.heartrate = heartrate;
    estimate.diffPercent = diffPercent;
    return estimate;
}

bool ScriptedHeartrateEstimator::isDone(std::size_t acceptedEstimates) const
{
    // Equality, so the answer is true at exactly the needed count.
    return acceptedEstimates ==
           static_cast<size_t>(settings_.heartrate().integer("neededValidHeartrate"));
}

ScriptedSpo2Estimator::ScriptedSpo2Estimator(const Data&, const TuningSettings& settings)
    : settings_(settings)
{
}

float ScriptedSpo2Estimator::calculateSpo2(const ColourTraces&, TextSink* label)
{
    const float value = script[std::min(calls, script.size() - 1)];
    ++calls;
    if (label)
        label->setText("scripted");
    return value;
}

bool ScriptedSpo2Estimator::isDone(std::size_t acceptedValues) const
{
    return acceptedValues == static_cast<size_t>(settings_.spo2().integer("neededValidSpo2"));
}

} // namespace lumitra::testing
