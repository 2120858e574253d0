#pragma once

#include "evaluation/EvaluationSummary.h"
#include "evaluation/RecordingResult.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumitra::evaluation {

// {"summary": {...}, "recordings": [{"recording", "outcome", "seconds",
//  "heartrate": {"final", "reference"}, "spo2": {"final", "reference"}}]}
nlohmann::ordered_json evaluationJson(const EvaluationSummary& summary, const std::vector<RecordingResult>& results);

// One row per measurement, then the summary, for a terminal.
std::string evaluationTable(const EvaluationSummary& summary, const std::vector<RecordingResult>& results);

// The summary figures alone, a few lines.
std::string summaryText(const EvaluationSummary& summary);

// The variability's errors against the strap, one line; empty without a
// strap reference.
std::string hrvLine(const HrvSummary& hrv);

// One row per measurement with a header row; numbers without units, empty
// cells where there is none.
std::string evaluationCsv(const std::vector<RecordingResult>& results);

} // namespace lumitra::evaluation
