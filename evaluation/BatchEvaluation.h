#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingEvaluator.h"
#include "evaluation/RecordingResult.h"

#include <functional>
#include <vector>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::evaluation {


// Makes every planned measurement with the same settings, in up to `jobs`
// worker processes, and returns their results in plan order. A measurement
// whose worker died is reported as an "error" result.
std::vector<RecordingResult> evaluatePlan(const std::vector<EvaluationRecording>& recordings,
                                          const std::vector<PlannedMeasurement>& plan, const tuning::TuningSettings& settings,
                                          const EvaluationOptions& options, int jobs,
                                          const std::function<void(std::size_t done, std::size_t total)>& progress = {});

} // namespace lumitra::evaluation
