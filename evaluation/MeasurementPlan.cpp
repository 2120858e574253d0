/*
 * Lists the measurements recording by recording with rising starts, each pointing to its recording
 * by index.
 */
#include "evaluation/MeasurementPlan.h"

namespace lumitra::evaluation {

std::vector<PlannedMeasurement> planMeasurements(const std::vector<EvaluationRecording>& recordings,
                                                 const MeasurementPlanOptions& options)
{
    std::vector<PlannedMeasurement> plan;
    for (std::size_t index = 0; index < recordings.size(); ++index) {
        plan.push_back({index, 0});
        const auto& recording = recordings[index];
        if (options.everySeconds <= 0 || options.limitSeconds <= 0 || recording.isVideo)
            continue;
        // The whole limit must fit: 150 s with a start every 30 s and a limit of 60 s gives 0, 30,
        // 60 and 90. The check above also keeps a step of zero from looping forever.
        for (int start = options.everySeconds; start + options.limitSeconds <= recording.lengthSeconds();
             start += options.everySeconds)
            plan.push_back({index, start});
    }
    return plan;
}

} // namespace lumitra::evaluation
