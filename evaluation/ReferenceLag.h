#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingResult.h"
#include "evaluation/SubjectFolds.h"

#include <functional>
#include <vector>

namespace lumitra::evaluation {

// An oximeter shows a change of the pulse some seconds after the camera sees
// it: its reading of second i + lag belongs to the frames of second i.
// Sets each measurement's (results in plan order) lagged references: the
// reference rule over its sides' seconds moved `lagOf(measurement)` later.
void applyReferenceLag(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                       std::vector<RecordingResult>& results, const std::function<double(std::size_t)>& lagOf);

// The lag of each fold, chosen on the other folds' measurements, and the one
// chosen on all of them.
struct ReferenceLagChoice {
    std::vector<double> byFold;
    double onAll = 0.0;
};

// For each fold the candidate lag under which the heart rates shown in the
// other folds' measurements are nearest their lagged references (least mean
// absolute error; a tie goes to the smaller lag).
ReferenceLagChoice chooseReferenceLag(const std::vector<EvaluationRecording>& recordings,
                                      const std::vector<PlannedMeasurement>& plan,
                                      const std::vector<RecordingResult>& results, const SubjectFolds& folds,
                                      const std::vector<double>& candidates);

// The candidate lag under which the heart rates shown in `results` (plan
// order) are nearest their lagged references; 0 when none has one.
double bestReferenceLag(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                        const std::vector<RecordingResult>& results, const std::vector<double>& candidates);

// The whole seconds 0 to 10, the lags tried by default.
std::vector<double> defaultLagCandidates();

} // namespace lumitra::evaluation
