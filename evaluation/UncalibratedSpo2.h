#pragma once

#include "evaluation/Spo2Scores.h"
#include "processing/ShownSpo2.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace lumitra::evaluation {

// What a measurement without a calibration shows of the SpO2 values the
// evaluation scores (the estimator's own, shown or not): all of them where
// the row shows its estimates, none where it needs a calibration.
struct UncalibratedSpo2 {
    int shown = 0;       // values shown that have a reference
    int falseAlarms = 0; // ... below 90 where the reference is at least 95
    std::optional<processing::Spo2Withheld> withheld;

    static UncalibratedSpo2 of(const processing::ShownSpo2& rule, const Spo2Scores& scores);

    // "shownUncalibrated": {"values", "falseAlarms", "withheld": name or null}, beside a side's figures.
    void addTo(nlohmann::ordered_json& side) const;
    // One line: "SpO2 shown without a calibration: ..."
    std::string text() const;
};

} // namespace lumitra::evaluation
