#pragma once

#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingResult.h"
#include "evaluation/Spo2Scores.h"
#include "evaluation/SubjectFolds.h"

#include <vector>

namespace lumitra::evaluation {

// The SpO2 references of the measurements (results in plan order) with
// their subjects' folds: the population the baseline is the mean of.
std::vector<FoldReference> spo2Population(const std::vector<PlannedMeasurement>& plan,
                                          const std::vector<RecordingResult>& results, const SubjectFolds& folds);

// The shown SpO2 values of the measurements, scored against the
// population-mean baseline of the other folds.
Spo2Scores heldOutSpo2Scores(const std::vector<PlannedMeasurement>& plan, const std::vector<RecordingResult>& results,
                             const SubjectFolds& folds);

} // namespace lumitra::evaluation
