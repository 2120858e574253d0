#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/EvaluationSummary.h"
#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingEvaluator.h"
#include "evaluation/SideRun.h"
#include "evaluation/TuningGrid.h"

#include <functional>
#include <string>
#include <vector>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::evaluation {


// What a measurement costs the user, the figure the sweep makes smallest
// (its mean over the measurements): a heart rate shown costs its absolute
// error in bpm, a measurement without a heart rate costs `missingHeartrate`,
// one that does not finish (nothing stored) `unfinished` more, and a final
// SpO2 `spo2Weight` times its absolute error in points; no SpO2 where the
// recording has a reference costs `missingSpo2`, as much as one off by 10
// points, so that storing the heart rate alone never pays for hiding SpO2.
struct SweepCost {
    double missingHeartrate = 10.0;
    double grossHeartrate = 10.0; // added when a heart rate is off by more than 10 bpm
    double unfinished = 5.0;
    double spo2Weight = 0.5;
    double missingSpo2 = 5.0;

    double of(const CombinedMeasurement& measurement) const;
    nlohmann::ordered_json toJson() const;
};

struct SweepOptions {
    TuningGrid grid = TuningGrid::builtIn();
    MeasurementPlanOptions planning;
    EvaluationOptions evaluation; // its sides and storing are the sweep's own
    int folds = 5;
    int jobs = 1;
    SweepCost cost;
    std::function<void(const std::string& stage, std::size_t done, std::size_t total)> progress;
};

// The values chosen on one set of measurements.
struct SweepChoice {
    nlohmann::json heartrate = nlohmann::json::object();
    nlohmann::json spo2 = nlohmann::json::object();
    double cost = 0.0;
    EvaluationSummary summary; // on the measurements it was chosen on
};

struct SweepFold {
    int fold = 0;        // 1-based
    int recordings = 0;  // held out
    int measurements = 0;
    SweepChoice choice;  // chosen on the other folds
    double heldOutCost = 0.0;
    EvaluationSummary heldOut; // real measurements of the held-out recordings
};

// The least heart-rate error reached with a given number of heart rates
// shown, over all measurements, heart rate measured alone: what the
// estimator can trade between results and accuracy.
struct FrontPoint {
    int results = 0; // measurements with a heart rate
    double meanAbsoluteError = 0.0;
    nlohmann::json heartrate; // the values that reach it
};

struct SweepReport {
    TuningGrid grid;
    SweepCost cost;
    std::size_t heartrateCombinations = 0;
    std::size_t spo2Combinations = 0;
    int recordings = 0;
    int measurements = 0;
    std::vector<SweepFold> folds;
    EvaluationSummary heldOut; // every measurement, made with the values chosen without its recording
    double heldOutCost = 0.0;
    std::map<std::string, EvaluationSummary> heldOutByLayout; // the same, per data set
    SweepChoice chosen;        // on all measurements: the values to ship
    EvaluationSummary chosenMeasured; // real measurements with the chosen values
    SweepChoice shipped;       // the values in force when the sweep began, on all measurements
    int disagreements = 0;     // measurements where the real run differs from the combined sides
    std::vector<FrontPoint> heartrateFront;

    nlohmann::ordered_json toJson() const;
    nlohmann::ordered_json frontJson() const;
    std::string text() const;
};

// Measures every planned measurement with every combination of the grid
// (each side on its own, then combined), picks the values of least cost by
// alternating between the sides, and does so for each of `folds` folds of
// the recordings (recording i in fold i mod folds) to report the figures on
// the recordings each choice was not made on. Only summary figures leave it.
SweepReport runTuningSweep(const std::vector<EvaluationRecording>& recordings, const tuning::TuningSettings& base,
                           const SweepOptions& options);

} // namespace lumitra::evaluation
