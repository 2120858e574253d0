#pragma once

#include "history/MeasurementDetail.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace lumitra::exchange {

// A record's detail as the JSON export and `history show --json` write it:
// {"framesPerSecond", "pulseSeconds", "pulse": [values], "beats": [s],
//  "heartrates": [{"seconds", "bpm"}], "gradeConcerns": [names],
//  "hrv": {"sdnn", "rmssd", "intervals", "grade" (when graded)} or null}.
// The variability is there only where it is shown (frames fast enough,
// clean intervals enough). Stored floats are written in their shortest
// form (0.2, not 0.20000000298023224).
nlohmann::ordered_json measurementDetailJson(const history::MeasurementDetail& detail);

// The detail back from what measurementDetailJson wrote; none, with
// `problem` naming the field, for anything else. A grade or concern this
// version does not know is passed over, not a fault.
std::optional<history::MeasurementDetail> measurementDetailFromJson(const nlohmann::json& json, std::string& problem);

} // namespace lumitra::exchange
