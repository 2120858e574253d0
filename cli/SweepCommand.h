/*
 * Bundles the inputs of one sweep for runSweep(), which checks them, runs the sweep and prints its
 * report.
 */
#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/MeasurementPlan.h"
#include "evaluation/RecordingEvaluator.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::cli {

struct SweepRequest {
    // A reference, not a copy: the caller's vector must outlive the request.
    const std::vector<evaluation::EvaluationRecording>& recordings;
    evaluation::MeasurementPlanOptions planning;
    evaluation::EvaluationOptions evaluation;
    int jobs = 1;
    int folds = 5;
    // When empty, the sweep keeps the default grid of SweepOptions; "-" reads the grid from
    // standard input.
    std::optional<std::string> gridFile;
    bool json = false;
    bool hadProblems = false;
};

// `lumitra evaluate --sweep` around `settings`: returns the exit code.
int runSweep(const tuning::TuningSettings& settings, const SweepRequest& request);

} // namespace lumitra::cli
