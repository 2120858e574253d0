#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumitra::evaluation {

// One shown SpO2 beside its reference, with its subject's fold.
struct ScoredSpo2 {
    int fold = 0;
    double shown = 0.0;
    double reference = 0.0;
};

// The reference of one measurement and its subject's fold: what the
// population-mean baseline is made of.
struct FoldReference {
    int fold = 0;
    double reference = 0.0;
};

// Hypoxaemia (SpO2 below 90 %) as a yes/no: the shown value's answer
// against the reference's.
struct HypoxaemiaCounts {
    static constexpr double kBelow = 90.0;
    int truePositives = 0;
    int falseNegatives = 0;
    int trueNegatives = 0;
    int falsePositives = 0;

    // None without a reference below (or, for specificity, not below) 90.
    std::optional<double> sensitivity() const;
    std::optional<double> specificity() const;
};

// The shown SpO2 values against their references and against the
// population-mean baseline scored on the same measurements: for a subject
// held out, the mean reference of the other folds' measurements as a
// constant estimate.
struct Spo2Scores {
    static constexpr double kFalseAlarmReference = 95.0; // a value below 90 where the reference is at least this
    int compared = 0;
    std::optional<double> meanAbsoluteError;
    std::optional<double> baselineMeanAbsoluteError;
    int falseAlarms = 0;
    HypoxaemiaCounts hypoxaemia;

    // {"compared", "mae", "baseline": {"mae"}, "falseAlarms", "hypoxaemia": {...}}
    nlohmann::ordered_json toJson() const;
    // The same without "compared" and "mae", beside a side's own figures.
    void addTo(nlohmann::ordered_json& side) const;
    // One line: "NAME (compared): MAE ... against ... for the population mean; ..."
    std::string text(const std::string& name) const;
};

// A shown value whose fold has no other fold to take a mean from counts in
// every figure but the baseline's, which is then none.
Spo2Scores scoreSpo2(const std::vector<ScoredSpo2>& shown, const std::vector<FoldReference>& population);

} // namespace lumitra::evaluation
