#pragma once

#include "evaluation/RecordingResult.h"
#include "evaluation/Spo2CalibrationRun.h"
#include "evaluation/Spo2Scores.h"
#include "evaluation/UncalibratedSpo2.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// Error figures of one side over the measurements that gave a final value
// and have a reference; each is none when there is none.
struct SideSummary {
    int selected = 0;  // measurements in which the side was measured
    int completed = 0; // ... and completed
    int compared = 0;  // ... with a final value and a reference
    std::optional<double> meanAbsoluteError;
    // One bad reference moves the mean far; the median and the share within 5 hardly.
    std::optional<double> medianAbsoluteError;
    std::optional<double> rootMeanSquareError;
    std::optional<double> meanError; // final minus reference: the bias
    std::optional<double> shareWithin5; // |error| at most 5 (bpm or percentage points)
    int grossErrors = 0; // |error| above 10 (bpm or percentage points)
};


// Errors of the variability figures against the strap's, in milliseconds,
// over the measurements where both have the figure.
struct HrvSummary {
    int measured = 0; // measurements with a strap reference
    int comparedSdnn = 0;
    int comparedRmssd = 0;
    std::optional<double> sdnnMeanAbsoluteError;
    std::optional<double> sdnnMeanError;
    std::optional<double> rmssdMeanAbsoluteError;
    std::optional<double> rmssdMeanError;
    // The same for the measurements whose figures have each grade the beat
    // timer gave, in the order good, fair, poor; grades none has left out.
    // (A vector of the struct itself: a pair of it would need it complete.)
    std::vector<HrvSummary> byGrade;
    std::string grade; // of an entry of byGrade

    // {"measured", "sdnn": {"compared", "mae", "bias"}, "rmssd": {...},
    //  "byGrade": {"good": {...}, ...}}
    nlohmann::ordered_json toJson() const;
};

// The heart-rate errors of the measurements of one grade.
struct GradeSummary {
    int measurements = 0; // measurements with this grade
    int compared = 0;     // ... whose heart rate has a reference
    std::optional<double> meanAbsoluteError;
    std::optional<double> medianAbsoluteError;
    std::optional<double> shareWithin5;
    std::optional<double> largestError; // |error|
};

// The independent rate held against the heart rate shown: both on the
// measurements whose heart rate is shown and has a reference.
struct IndependentSummary {
    int shown = 0;        // measurements with a heart rate shown and a reference
    SideSummary spectrum; // the independent rate on those (compared: where it has one)
    SideSummary beatCount;
    SideSummary shipped;  // the heart rate shown, on those where the independent rate has one

    nlohmann::ordered_json toJson() const;
};

// The heart-rate and SpO2 figures against the references moved by a lag.
struct LaggedSummary {
    std::vector<double> seconds; // the lag; with folds, each fold's (chosen on the others)
    // Instead, when the summary spans data sets whose references lag apart
    // (the sweep's): each set's lags, as `seconds`.
    std::map<std::string, std::vector<double>> secondsBySet;
    std::optional<double> chosenOnAll; // with folds, the lag chosen on every measurement
    SideSummary heartrate;
    SideSummary spo2;
    std::map<std::string, GradeSummary> grades;
    std::optional<IndependentSummary> independent;

    nlohmann::ordered_json toJson() const;
};

struct EvaluationSummary {
    int measurements = 0; // measurements that ran (errors not counted)
    int errors = 0;       // recordings that could not be measured
    int finished = 0;
    std::optional<double> shareCompleted;       // finished / measurements
    std::optional<double> meanSecondsToResult;  // over the finished ones
    std::map<std::string, int> outcomes;
    SideSummary heartrate;
    SideSummary spo2;
    HrvSummary hrv;
    // By grade: "good", "fair", "poor", and "none" for the measurements
    // that stored no result.
    std::map<std::string, GradeSummary> grades;
    // When the measurements carry the independent rate.
    std::optional<IndependentSummary> independent;
    // Added by the evaluation when it knows the folds: the SpO2 side's
    // baseline, false alarms and hypoxaemia figures (in "spo2"), and a
    // replayed calibration ("spo2Calibration").
    std::optional<Spo2Scores> spo2HeldOut;
    // What a measurement without a calibration shows of them ("spo2": "shownUncalibrated").
    std::optional<UncalibratedSpo2> spo2Uncalibrated;
    std::optional<Spo2CalibrationRun> spo2Calibration;
    // When the evaluation lags the references ("lagged").
    std::optional<LaggedSummary> lagged;

    nlohmann::ordered_json toJson() const;
};

EvaluationSummary summarize(const std::vector<RecordingResult>& results);

// The figures of the results against their lagged references.
LaggedSummary summarizeLagged(const std::vector<RecordingResult>& results, std::vector<double> seconds);

} // namespace lumitra::evaluation
