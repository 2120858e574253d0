/*
 * Compares measured heart rates with reference readings taken some seconds later and picks the
 * delay that brings the two closest. Both choosing functions go through bestLag, which tries each
 * candidate with laggedHeartrateError and leaves the results as they were; applyReferenceLag
 * writes the moved references into them. Plan and results are paired by index, and a plan entry's
 * recording index finds its readings. The delay is judged on heart rate alone, yet it is applied
 * to SpO2 too.
 */
#include "evaluation/ReferenceLag.h"

#include <cmath>
#include <limits>
#include <optional>

namespace lumitra::evaluation {
namespace {

// A side's seconds count from its measurement's start, so the readings are cut there before the
// lag is added: start 30, side 10 to 20 and lag 3 give the median over the recording's seconds 43
// to 52.
std::optional<double> laggedReference(const std::vector<double>& readings, int startSecond, const EvaluatedSide& side,
                                      double lag)
{
    if (!side.selected)
        return std::nullopt;
    return referenceMedian(readingsFrom(readings, startSecond), side.fromSeconds + lag, side.toSeconds + lag);
}

// The mean absolute heart-rate error of the measurements `counts` admits,
// against their references moved by `lag`; none without one.
std::optional<double> laggedHeartrateError(const std::vector<EvaluationRecording>& recordings,
                                           const std::vector<PlannedMeasurement>& plan,
                                           const std::vector<RecordingResult>& results, double lag,
                                           const std::function<bool(std::size_t)>& counts)
{
    double sum = 0;
    int compared = 0;
    for (std::size_t m = 0; m < std::min(plan.size(), results.size()); ++m) {
        const auto& heartrate = results[m].heartrate;
        if (results[m].outcome == "error" || !heartrate.finalValue || !counts(m))
            continue;
        const auto reference = laggedReference(recordings[plan[m].recording].reference.heartrate,
                                               plan[m].startSecond, heartrate, lag);
        // A span moved past the last reading has no median; the measurement is then left out of
        // this lag's mean instead of counting as an error of 0.
        if (!reference)
            continue;
        sum += std::abs(*heartrate.finalValue - *reference);
        ++compared;
    }
    if (compared == 0)
        return std::nullopt;
    return sum / compared;
}

double bestLag(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
               const std::vector<RecordingResult>& results, const std::vector<double>& candidates,
               const std::function<bool(std::size_t)>& counts)
{
    // Starting from infinity lets the first finite error win; when no candidate gives an error,
    // the lag stays 0.
    double best = 0.0, leastError = std::numeric_limits<double>::infinity();
    for (const double lag : candidates) {
        const auto error = laggedHeartrateError(recordings, plan, results, lag, counts);
        // On equal errors the lag nearer 0 wins whatever the order of the candidates: 2.0 at lag 3
        // and 2.0 at lag 1 give 1.
        if (error && (*error < leastError || (*error == leastError && std::abs(lag) < std::abs(best)))) {
            leastError = *error;
            best = lag;
        }
    }
    return best;
}

} // namespace

void applyReferenceLag(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                       std::vector<RecordingResult>& results, const std::function<double(std::size_t)>& lagOf)
{
    for (std::size_t m = 0; m < std::min(plan.size(), results.size()); ++m) {
        auto& result = results[m];
        const auto& reference = recordings[plan[m].recording].reference;
        const double lag = lagOf(m);
        // Set for a side without a lagged reference as well, so the result tells which lag was
        // tried.
        result.referenceLagSeconds = lag;
        result.heartrate.laggedReference = laggedReference(reference.heartrate, plan[m].startSecond, result.heartrate, lag);
        result.spo2.laggedReference = laggedReference(reference.spo2, plan[m].startSecond, result.spo2, lag);
    }
}

ReferenceLagChoice chooseReferenceLag(const std::vector<EvaluationRecording>& recordings,
                                      const std::vector<PlannedMeasurement>& plan,
                                      const std::vector<RecordingResult>& results, const SubjectFolds& folds,
                                      const std::vector<double>& candidates)
{
    ReferenceLagChoice choice;
    // A fold's own measurements are kept out, so its lag is not fitted to the references it will
    // be compared with. The position in byFold is the fold's number.
    for (int fold = 0; fold < folds.count(); ++fold)
        choice.byFold.push_back(bestLag(recordings, plan, results, candidates, [&](std::size_t m) {
            return folds.of(plan[m].recording) != fold;
        }));
    choice.onAll = bestLag(recordings, plan, results, candidates, [](std::size_t) { return true; });
    return choice;
}

double bestReferenceLag(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                        const std::vector<RecordingResult>& results, const std::vector<double>& candidates)
{
    return bestLag(recordings, plan, results, candidates, [](std::size_t) { return true; });
}

std::vector<double> defaultLagCandidates()
{
    std::vector<double> candidates;
    for (int seconds = 0; seconds <= 10; ++seconds)
        candidates.push_back(seconds);
    return candidates;
}

} // namespace lumitra::evaluation
