#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingResult.h"
#include "evaluation/Spo2Scores.h"
#include "evaluation/SubjectFolds.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// A calibration as a user would make it, replayed: the reference's median
// over the first seconds of each recording is the reading typed in, the
// measurement started at the recording's start is the one it calibrates,
// and every measurement started after those seconds is scored with it.
struct Spo2CalibrationRun {
    double firstSeconds = 0.0;
    int recordings = 0; // with a reading over the first seconds
    int calibrated = 0; // ... whose first measurement showed an SpO2
    Spo2Scores offsetOnly;
    // Offset and a slope shared by everyone, chosen on the other folds.
    Spo2Scores populationSlope;
    std::vector<std::optional<double>> slopeByFold; // none for a fold without others to choose on
    std::optional<double> slopeOnAll;               // the slope all subjects together choose
    // Showing the reading itself at every later measurement: what a
    // calibrated value must beat to owe anything to the camera.
    Spo2Scores holdingTheReading;

    nlohmann::ordered_json toJson() const;
    std::string text() const;
};

// The slopes the population chooses from: 0.1 to 10 by 0.1 (the shipped
// values move a few points where the saturation moves tens).
std::vector<double> spo2SlopeCandidates();

// results: in plan order.
Spo2CalibrationRun simulateSpo2Calibration(const std::vector<EvaluationRecording>& recordings,
                                           const std::vector<PlannedMeasurement>& plan,
                                           const std::vector<RecordingResult>& results, const SubjectFolds& folds,
                                           double firstSeconds);

} // namespace lumitra::evaluation
