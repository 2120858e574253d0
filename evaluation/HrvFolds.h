#pragma once

#include "evaluation/BatchEvaluation.h"
#include "evaluation/EvaluationSummary.h"
#include "processing/BeatTimer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumitra::evaluation {

// A way of timing beats to try.
struct BeatTimerCandidate {
    std::string name;
    processing::BeatTimerSettings settings;
};

// Every colour or red alone, with and without the clean-share rule, three
// neighbour tolerances, with and without refusing rivalled beats and beats
// beside a gap in the frames, frames read at their stamps or at steady times
// where those fit the colours better.
std::vector<BeatTimerCandidate> builtInBeatTimerCandidates();

// What a measurement's variability costs against the strap: the absolute
// errors of SDNN and RMSSD, ms; a figure missing where the strap has one
// counts as this error. Nothing for a measurement without strap figures.
constexpr double kMissingHrvCost = 15.0;
std::optional<double> hrvCost(const RecordingResult& result);

struct HrvFoldsReport {
    std::vector<std::string> chosen; // per fold, the candidate's name
    std::vector<RecordingResult> heldOut; // each measured with its fold's choice
    std::vector<HrvSummary> heldOutByFold;
    HrvSummary heldOutSummary;
    std::string chosenOnAll;
    HrvSummary chosenOnAllSummary;

    nlohmann::ordered_json toJson() const;
};

// Measures every planned measurement with every candidate, then for each of
// `folds` folds (recording i in fold i mod folds, the measurements of a
// recording together) chooses the candidate of least cost on the other
// folds, and pools the held-out fold's measurements made with it.
HrvFoldsReport chooseBeatTimerOnFolds(const std::vector<EvaluationRecording>& recordings,
                                      const std::vector<PlannedMeasurement>& plan, const tuning::TuningSettings& settings,
                                      EvaluationOptions options, const std::vector<BeatTimerCandidate>& candidates,
                                      int folds, int jobs);

} // namespace lumitra::evaluation
