/*
 * Chooses a way of timing beats by cross-validation. Every planned measurement is made once with
 * each candidate, and the results are kept per candidate in plan order. The choices afterwards
 * only add up costs of these stored results, so no fold measures anything again, and the choice
 * for a fold ignores that fold's recordings. A last choice over all recordings gives figures to
 * set beside the held-out ones.
 */
#include "evaluation/HrvFolds.h"

#include <cmath>
#include <limits>

namespace lumitra::evaluation {

std::vector<BeatTimerCandidate> builtInBeatTimerCandidates()
{
    // The loops give 2 x 2 x 3 x 2 x 2 x 2 = 96 candidates. Their order matters, for cheapest()
    // keeps the earlier of two with equal cost.
    std::vector<BeatTimerCandidate> candidates;
    for (const bool everyColour : {true, false})
        for (const double share : {2.0 / 3.0, 0.0})
            for (const double tolerance : {0.15, 0.2, 0.3})
                for (const double rival : {0.0, 0.9})
                    for (const double gapSteps : {0.0, 2.0})
                        for (const int steady : {0, 15}) {
                            processing::BeatTimerSettings settings;
                            settings.everyColour = everyColour;
                            settings.minimumCleanShare = share;
                            settings.neighbourTolerance = tolerance;
                            settings.rivalShare = rival;
                            settings.beatGapSteps = gapSteps;
                            settings.steadyClockFrames = steady;
                            // The name tells twice the setting: steadyClockFrames 15 reads "steady
                            // times of 30 frames".
                            char times[48] = "frame stamps";
                            if (steady > 0)
                                std::snprintf(times, sizeof times, "steady times of %d frames", 2 * steady);
                            char name[200];
                            std::snprintf(name, sizeof name,
                                          "%s, clean share %s, tolerance %.0f %%, rivals %s, gaps %s, %s",
                                          everyColour ? "every colour" : "red", share > 0 ? "2/3" : "any", tolerance * 100,
                                          rival > 0 ? "refused at 90 %" : "kept",
                                          gapSteps > 0 ? "beside beats too" : "inside intervals", times);
                            candidates.push_back({name, settings});
                        }
    return candidates;
}

std::optional<double> hrvCost(const RecordingResult& result)
{
    // One strap figure is enough for a cost. No cost is not the same as a cost of 0, which means a
    // perfect match.
    if (result.outcome == "error" || !result.hrv || (!result.hrv->referenceSdnn && !result.hrv->referenceRmssd))
        return std::nullopt;
    const auto part = [](const std::optional<double>& value, const std::optional<double>& reference) {
        if (!reference)
            return 0.0;
        // With SDNN 42 against 50 and no RMSSD where the strap has one, the cost is 8 + 15 = 23.
        return value ? std::fabs(*value - *reference) : kMissingHrvCost;
    };
    return part(result.hrv->sdnn, result.hrv->referenceSdnn) + part(result.hrv->rmssd, result.hrv->referenceRmssd);
}

namespace {

// The index of the candidate with the least summed cost outside excludedFold; -1 excludes nothing,
// as no remainder is negative. Each candidate needs one result per planned measurement, in plan
// order.
std::size_t cheapest(const std::vector<std::vector<RecordingResult>>& byCandidate,
                     const std::vector<PlannedMeasurement>& plan, int folds, int excludedFold)
{
    std::size_t best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < byCandidate.size(); ++c) {
        double cost = 0.0;
        for (std::size_t m = 0; m < plan.size(); ++m)
            if (static_cast<int>(plan[m].recording % static_cast<std::size_t>(folds)) != excludedFold)
                cost += hrvCost(byCandidate[c][m]).value_or(0.0);
        // The strict comparison keeps the earliest candidate on a tie, and the first one when no
        // measurement has a cost.
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    return best;
}

} // namespace

HrvFoldsReport chooseBeatTimerOnFolds(const std::vector<EvaluationRecording>& recordings,
                                      const std::vector<PlannedMeasurement>& plan, const tuning::TuningSettings& settings,
                                      EvaluationOptions options, const std::vector<BeatTimerCandidate>& candidates,
                                      int folds, int jobs)
{
    HrvFoldsReport report;
    // With a single fold, holding it out would leave no recording to choose on, so the report
    // stays empty.
    if (candidates.empty() || folds < 2)
        return report;
    std::vector<std::vector<RecordingResult>> byCandidate;
    for (const auto& candidate : candidates) {
        // The options are this function's own copy, so trying a beat timer does not change the
        // caller's.
        options.beatTimer = candidate.settings;
        byCandidate.push_back(evaluatePlan(recordings, plan, settings, options, jobs));
    }
    for (int fold = 0; fold < folds; ++fold) {
        const std::size_t choice = cheapest(byCandidate, plan, folds, fold);
        report.chosen.push_back(candidates[choice].name);
        // With 3 folds and recordings 0 to 4, fold 1 holds recordings 1 and 4, measured with the
        // candidate chosen on 0, 2 and 3.
        std::vector<RecordingResult> fromFold;
        for (std::size_t m = 0; m < plan.size(); ++m)
            if (static_cast<int>(plan[m].recording % static_cast<std::size_t>(folds)) == fold)
                fromFold.push_back(byCandidate[choice][m]);
        report.heldOutByFold.push_back(summarize(fromFold).hrv);
        // The pooled results therefore stand in fold order, not in plan order.
        report.heldOut.insert(report.heldOut.end(), fromFold.begin(), fromFold.end());
    }
    report.heldOutSummary = summarize(report.heldOut).hrv;
    // This choice has seen the recordings it is summed up on, so its figures tend to look better
    // than the held-out ones.
    const std::size_t onAll = cheapest(byCandidate, plan, folds, -1);
    report.chosenOnAll = candidates[onAll].name;
    report.chosenOnAllSummary = summarize(byCandidate[onAll]).hrv;
    return report;
}

// The single held-out results are not written, only their summaries and the names chosen.
nlohmann::ordered_json HrvFoldsReport::toJson() const
{
    auto byFold = nlohmann::ordered_json::array();
    for (const auto& summary : heldOutByFold)
        byFold.push_back(summary.toJson());
    return {{"chosen", chosen},
            {"heldOutByFold", std::move(byFold)},
            {"heldOut", heldOutSummary.toJson()},
            {"chosenOnAll", chosenOnAll},
            {"onAll", chosenOnAllSummary.toJson()}};
}

} // namespace lumitra::evaluation
