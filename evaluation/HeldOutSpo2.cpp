/*
 * Pairs results with their planned recordings by position to build the inputs of the SpO2 scoring:
 * the references behind the baseline, and the narrower set of values that were shown.
 */
#include "evaluation/HeldOutSpo2.h"

#include <algorithm>

namespace lumitra::evaluation {

std::vector<FoldReference> spo2Population(const std::vector<PlannedMeasurement>& plan,
                                          const std::vector<RecordingResult>& results, const SubjectFolds& folds)
{
    std::vector<FoldReference> population;
    // Only the indexes that both lists have are used, and a failed measurement brings no reference
    // into the population.
    for (std::size_t m = 0; m < std::min(plan.size(), results.size()); ++m)
        if (results[m].outcome != "error" && results[m].spo2.reference)
            population.push_back({folds.of(plan[m].recording), *results[m].spo2.reference});
    return population;
}

Spo2Scores heldOutSpo2Scores(const std::vector<PlannedMeasurement>& plan, const std::vector<RecordingResult>& results,
                             const SubjectFolds& folds)
{
    std::vector<ScoredSpo2> shown;
    for (std::size_t m = 0; m < std::min(plan.size(), results.size()); ++m) {
        const auto& spo2 = results[m].spo2;
        // A measurement that showed no value is not scored here, yet its reference still counts in
        // the population.
        if (results[m].outcome != "error" && spo2.selected && spo2.finalValue && spo2.reference)
            shown.push_back({folds.of(plan[m].recording), *spo2.finalValue, *spo2.reference});
    }
    return scoreSpo2(shown, spo2Population(plan, results, folds));
}

} // namespace lumitra::evaluation
