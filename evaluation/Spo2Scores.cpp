/*
 * Scores shown SpO2 values against their references and renders the scores as JSON or one line of
 * text. scoreSpo2 first has a baseline worked out for the folds of the shown values, then goes
 * over those values once, summing errors and filling the yes/no counts. A ratio or mean with
 * nothing to divide by stays an empty optional, which becomes null in JSON and "--" in text, so it
 * cannot pass for a zero.
 */
#include "evaluation/Spo2Scores.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace lumitra::evaluation {
namespace {

nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// The cast comes before the division: 3 of 4 gives 0.75, where two ints would give 0.
std::optional<double> share(int part, int whole)
{
    return whole > 0 ? std::optional<double>(static_cast<double>(part) / whole) : std::nullopt;
}

// The mean reference of every fold but each one.
std::map<int, double> baselineByFold(const std::vector<ScoredSpo2>& shown, const std::vector<FoldReference>& population)
{
    // Taking a fold's own sum and count off the totals leaves the mean of the rest without another
    // pass. With references 98 and 96 in fold 0 and 94 in fold 1, fold 0 gets (288 - 194) / 1 = 94
    // and fold 1 gets (288 - 94) / 2 = 97.
    std::map<int, double> sums, counts;
    double total = 0, count = 0;
    for (const auto& entry : population) {
        sums[entry.fold] += entry.reference;
        counts[entry.fold] += 1;
        total += entry.reference;
        count += 1;
    }
    std::map<int, double> baselines;
    for (const auto& value : shown) {
        // A fold absent from the population counts as 0 here and so gets the mean of everyone; a
        // fold that holds the whole population gets no entry.
        const double others = count - counts[value.fold];
        if (others > 0)
            baselines[value.fold] = (total - sums[value.fold]) / others;
    }
    return baselines;
}

// The pattern must hold exactly one conversion, for a double.
std::string cell(const std::optional<double>& value, const char* pattern)
{
    if (!value)
        return "--";
    char text[64];
    std::snprintf(text, sizeof text, pattern, *value);
    return text;
}

std::optional<double> percent(const std::optional<double>& share)
{
    return share ? std::optional<double>(*share * 100) : std::nullopt;
}

} // namespace

std::optional<double> HypoxaemiaCounts::sensitivity() const
{
    return share(truePositives, truePositives + falseNegatives);
}

std::optional<double> HypoxaemiaCounts::specificity() const
{
    return share(trueNegatives, trueNegatives + falsePositives);
}

Spo2Scores scoreSpo2(const std::vector<ScoredSpo2>& shown, const std::vector<FoldReference>& population)
{
    Spo2Scores scores;
    const auto baselines = baselineByFold(shown, population);
    double absolute = 0, baselineAbsolute = 0;
    int baselineCompared = 0;
    for (const auto& value : shown) {
        ++scores.compared;
        absolute += std::abs(value.shown - value.reference);
        if (const auto baseline = baselines.find(value.fold); baseline != baselines.end()) {
            baselineAbsolute += std::abs(baseline->second - value.reference);
            ++baselineCompared;
        }
        // Both comparisons are strict, so exactly 90 is not low. Shown 88 against 96 is a false
        // positive and a false alarm; against 92 it is a false positive only.
        const bool shownLow = value.shown < HypoxaemiaCounts::kBelow;
        const bool referenceLow = value.reference < HypoxaemiaCounts::kBelow;
        auto& counts = scores.hypoxaemia;
        ++(referenceLow ? (shownLow ? counts.truePositives : counts.falseNegatives)
                        : (shownLow ? counts.falsePositives : counts.trueNegatives));
        if (shownLow && value.reference >= Spo2Scores::kFalseAlarmReference)
            ++scores.falseAlarms;
    }
    if (scores.compared > 0)
        scores.meanAbsoluteError = absolute / scores.compared;
    // Only a baseline for every shown value is on the same footing.
    if (baselineCompared == scores.compared && baselineCompared > 0)
        scores.baselineMeanAbsoluteError = baselineAbsolute / baselineCompared;
    return scores;
}

// Sets only its own three keys, so whatever else the caller put in side stays.
void Spo2Scores::addTo(nlohmann::ordered_json& side) const
{
    side["baseline"] = {{"mae", optionalNumber(baselineMeanAbsoluteError)}};
    side["falseAlarms"] = falseAlarms;
    side["hypoxaemia"] = {{"below", HypoxaemiaCounts::kBelow},
                          {"sensitivity", optionalNumber(hypoxaemia.sensitivity())},
                          {"specificity", optionalNumber(hypoxaemia.specificity())},
                          {"truePositives", hypoxaemia.truePositives},
                          {"falseNegatives", hypoxaemia.falseNegatives},
                          {"trueNegatives", hypoxaemia.trueNegatives},
                          {"falsePositives", hypoxaemia.falsePositives}};
}

nlohmann::ordered_json Spo2Scores::toJson() const
{
    nlohmann::ordered_json json{{"compared", compared}, {"mae", optionalNumber(meanAbsoluteError)}};
    addTo(json);
    return json;
}

// The 90 and 95 in the wording are written out, so they have to change together with kBelow and
// kFalseAlarmReference.
std::string Spo2Scores::text(const std::string& name) const
{
    const auto& counts = hypoxaemia;
    return name + " (" + std::to_string(compared) + "): MAE " + cell(meanAbsoluteError, "%.2f") + " points against " +
           cell(baselineMeanAbsoluteError, "%.2f") + " for the population mean; " + std::to_string(falseAlarms) +
           " below 90 % where the reference is at least 95 %; below 90 %: sensitivity " +
           cell(percent(counts.sensitivity()), "%.0f%%") + " (" + std::to_string(counts.truePositives) + " of " +
           std::to_string(counts.truePositives + counts.falseNegatives) + "), specificity " +
           cell(percent(counts.specificity()), "%.0f%%") + " (" + std::to_string(counts.trueNegatives) + " of " +
           std::to_string(counts.trueNegatives + counts.falsePositives) + ")\n";
}

} // namespace lumitra::evaluation
