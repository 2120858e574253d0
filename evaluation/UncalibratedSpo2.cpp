/*
 * Reduces the scores of one side to what remains visible without a calibration, then renders that
 * as JSON or as a line of text. The withheld reason governs both outputs: when it is set, the
 * counts keep their initial 0 and the text gives no numbers.
 */
#include "evaluation/UncalibratedSpo2.h"

namespace lumitra::evaluation {

UncalibratedSpo2 UncalibratedSpo2::of(const processing::ShownSpo2& rule, const Spo2Scores& scores)
{
    UncalibratedSpo2 uncalibrated;
    uncalibrated.withheld = rule.withheld();
    if (!uncalibrated.withheld) {
        uncalibrated.shown = scores.compared;
        uncalibrated.falseAlarms = scores.falseAlarms;
    }
    return uncalibrated;
}

void UncalibratedSpo2::addTo(nlohmann::ordered_json& side) const
{
    // Both branches are built as JSON values because the conditional needs one common type for a
    // name and a null.
    side["shownUncalibrated"] = {
        {"values", shown},
        {"falseAlarms", falseAlarms},
        {"withheld", withheld ? nlohmann::ordered_json(processing::spo2WithheldName(*withheld)) : nlohmann::ordered_json(nullptr)}};
}

std::string UncalibratedSpo2::text() const
{
    if (withheld)
        return "SpO2 shown without a calibration: none (the row needs a calibration on the camera; the SpO2 figures "
               "above are of the estimator's own values)\n";
    return "SpO2 shown without a calibration: " + std::to_string(shown) + " values, " + std::to_string(falseAlarms) +
           " below 90 % where the reference is at least 95 %\n";
}

} // namespace lumitra::evaluation
