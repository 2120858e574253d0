/*
 * Searches the tuning grid for the values of least cost and measures how such a choice does on
 * recordings it was not made on. Each side's combinations are run alone over the whole plan, and
 * Selector predicts a pair from the two stored runs instead of measuring it. runTuningSweep
 * chooses a pair for each fold from the other folds' measurements, runs it for real on the
 * held-out ones, then chooses once more on everything. Finally the values in force are measured
 * for comparison.
 */
#include "evaluation/TuningSweep.h"

#include "evaluation/BatchEvaluation.h"
#include "evaluation/EstimatorWarmUp.h"
#include "evaluation/EvaluationOutput.h"
#include "evaluation/HeldOutSpo2.h"
#include "evaluation/ReferenceLag.h"
#include "evaluation/SubjectFolds.h"
#include "evaluation/WorkerPool.h"
#include "tuning/TuningSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

namespace lumitra::evaluation {
namespace {

using SideRuns = std::vector<std::vector<SideRun>>; // [combination][measurement]

// Brings a real run into the form Selector predicts, so that SweepCost::of charges both alike. The
// values are narrowed from double to float on the way.
CombinedMeasurement combinedFrom(const RecordingResult& result)
{
    CombinedMeasurement combined;
    combined.finished = result.finished();
    combined.weakSignal = result.outcome == "weak-signal";
    combined.noPulse = result.outcome == "no-pulse";
    combined.seconds = result.seconds;
    const auto single = [](const std::optional<double>& value) {
        return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
    };
    combined.heartrate = single(result.heartrate.finalValue);
    combined.heartrateReference = single(result.heartrate.reference);
    combined.spo2 = single(result.spo2.finalValue);
    combined.spo2Reference = single(result.spo2.reference);
    return combined;
}

// The way back, so that predicted measurements can go through summarize like measured ones. Only
// the outcome, the seconds and both sides' values are filled in; the layout, for one, keeps its
// default. The flags are tried in order, so finished wins over the others, and a measurement with
// none of them set counts as stopped.
RecordingResult resultFrom(const CombinedMeasurement& combined)
{
    RecordingResult result;
    result.outcome = combined.finished     ? "finished"
                     : combined.weakSignal ? "weak-signal"
                     : combined.noPulse    ? "no-pulse"
                                           : "stopped";
    result.seconds = combined.seconds;
    const auto side = [](EvaluatedSide& target, const std::optional<float>& value, const std::optional<float>& reference) {
        target.selected = true;
        target.done = value.has_value();
        if (value)
            target.finalValue = *value;
        if (reference)
            target.reference = *reference;
    };
    side(result.heartrate, combined.heartrate, combined.heartrateReference);
    side(result.spo2, combined.spo2, combined.spo2Reference);
    return result;
}

// Every combination of one side, measured with that side alone on every
// planned measurement.
SideRuns measureSide(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                     const tuning::TuningSettings& base, const std::vector<nlohmann::json>& combinations, bool heartrate,
                     const SweepOptions& options, const std::string& stage)
{
    // Exactly one side runs. The other is handed an empty object below, which leaves its row as
    // base has it.
    EvaluationOptions evaluation = options.evaluation;
    evaluation.runHeartrate = heartrate;
    evaluation.runSpo2 = !heartrate;
    evaluation.storeInFreshDataDirectory = false; // nothing is stored anywhere
    const auto empty = nlohmann::json::object();
    warmUpEstimators();
    // A lost combination stays as it is: every measurement counts as unfinished.
    SideRuns runs(combinations.size(), std::vector<SideRun>(plan.size()));
    // The first function measures one combination over the whole plan and returns it as JSON text;
    // the second reads that text back into the combination's row. With the built-in grid this
    // makes 8640 + 480 = 9120 passes over the plan, where measuring the pairs themselves would
    // take 8640 x 480 = 4147200.
    WorkerPool(options.jobs).run(
        combinations.size(),
        [&](std::size_t index) {
            const auto settings = settingsWith(base, heartrate ? combinations[index] : empty,
                                               heartrate ? empty : combinations[index]);
            nlohmann::json measured = nlohmann::json::array();
            for (const auto& planned : plan) {
                const auto result =
                    evaluateMeasurement(recordings[planned.recording], planned.startSecond, settings, evaluation);
                measured.push_back(SideRun::from(result, heartrate ? result.heartrate : result.spo2).toJson());
            }
            return measured.dump();
        },
        [&](std::size_t index, std::string line) {
            // With exceptions off, text that does not parse gives a discarded value, which is no
            // array. The length test keeps the loop below inside both the array and the row.
            const auto parsed = nlohmann::json::parse(line, nullptr, false);
            if (!parsed.is_array() || parsed.size() != plan.size())
                return;
            for (std::size_t m = 0; m < plan.size(); ++m)
                runs[index][m] = SideRun::fromJson(parsed[m]);
        },
        [&](std::size_t done, std::size_t total) {
            if (options.progress)
                options.progress(stage, done, total);
        });
    return runs;
}

// How long each SpO2 combination waits after the heart rate ("secondsAfterHeartrate",
// from the combination or else the row in force; 0: no limit).
std::vector<double> spo2Waits(const tuning::TuningSettings& base, const std::vector<nlohmann::json>& combinations)
{
    // One wait for each combination, in the same order, so that Selector can use one index for
    // waits and runs.
    std::vector<double> waits;
    for (const auto& combination : combinations) {
        const auto settings = settingsWith(base, nlohmann::json::object(), combination);
        waits.push_back(settings.spo2().secondsAfterHeartrate.value_or(0.0));
    }
    return waits;
}

// Finds the pair of combinations with the least mean cost, from stored runs alone. In its methods
// h indexes the heart-rate combinations, s the SpO2 combinations and m the plan. The runs and the
// cost are held by reference and have to outlive the object; only the waits are its own.
class Selector {
public:
    Selector(const SideRuns& heartrate, const SideRuns& spo2, std::vector<double> spo2Waits, const SweepCost& cost)
        : heartrate_(heartrate), spo2_(spo2), spo2Waits_(std::move(spo2Waits)), cost_(cost)
    {
    }

    // Merges two stored runs of the same measurement. Nothing is measured here, which is what
    // makes trying thousands of pairs affordable.
    CombinedMeasurement combined(std::size_t h, std::size_t s, std::size_t m) const
    {
        return combineSides(heartrate_[h][m], spo2_[s][m], spo2Waits_[s]);
    }

    // A mean rather than a sum, so that costs over training sets of different size can be
    // compared. Without measurements each pair costs 0, and choose then ends at the first
    // combination of both sides.
    double cost(std::size_t h, std::size_t s, const std::vector<std::size_t>& measurements) const
    {
        double sum = 0;
        for (const auto m : measurements)
            sum += cost_.of(combined(h, s, m));
        return measurements.empty() ? 0.0 : sum / static_cast<double>(measurements.size());
    }

    // Least cost by turns: the best SpO2 values for the heart-rate values,
    // then the best heart-rate values for those, until neither changes.
    std::pair<std::size_t, std::size_t> choose(std::size_t startHeartrate,
                                               const std::vector<std::size_t>& measurements) const
    {
        // startHeartrate steers only the first SpO2 choice, since the heart-rate combination is
        // chosen anew in the same round. Each step holds one side fixed, so the pair reached is
        // the best along either side but need not be the least of all pairs. With the built-in
        // grid a round tries 480 + 8640 pairs instead of their product. The limit of 20 ends the
        // search should it not settle.
        std::size_t h = startHeartrate, s = 0;
        for (int round = 0; round < 20; ++round) {
            const std::size_t bestS = best(spo2_.size(), [&](std::size_t i) { return cost(h, i, measurements); });
            const std::size_t bestH = best(heartrate_.size(), [&](std::size_t i) { return cost(i, bestS, measurements); });
            if (round > 0 && bestS == s && bestH == h)
                break;
            s = bestS;
            h = bestH;
        }
        return {h, s};
    }

private:
    template <typename Cost>
    static std::size_t best(std::size_t count, Cost costOf)
    {
        // A later candidate has to be lower by more than 1e-12, so ties and rounding differences
        // keep the earlier index and repeated searches agree. If no cost is finite, index 0 comes
        // back.
        std::size_t chosen = 0;
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            const double value = costOf(i);
            if (value < least - 1e-12) {
                least = value;
                chosen = i;
            }
        }
        return chosen;
    }

    const SideRuns& heartrate_;
    const SideRuns& spo2_;
    std::vector<double> spo2Waits_;
    const SweepCost& cost_;
};

using SetLags = std::map<std::string, double>; // data set: reference lag in seconds

// Each data set's reference lag (its own oximeter, its own delay), chosen on
// the heart rates the chosen values show on `measurements`: the heart-rate
// side's own final and seconds wherever the whole run shows a heart rate.
SetLags referenceLagsOn(const std::vector<EvaluationRecording>& recordings, const std::vector<PlannedMeasurement>& plan,
                        const Selector& selector, const SideRuns& heartrateRuns,
                        std::pair<std::size_t, std::size_t> chosen, const std::vector<std::size_t>& measurements)
{
    // Groups plan entries and results by data set. The two lists of a set are filled together and
    // stay parallel, as bestReferenceLag is given them side by side.
    std::map<std::string, std::pair<std::vector<PlannedMeasurement>, std::vector<RecordingResult>>> shownBySet;
    for (const auto m : measurements) {
        const auto combined = selector.combined(chosen.first, chosen.second, m);
        // Without a heart rate there is nothing to hold against a lagged reference. A set with
        // none at all gets no entry, which lagOf reads as a lag of 0.
        if (!combined.heartrate)
            continue;
        const SideRun& run = heartrateRuns[chosen.first][m];
        RecordingResult shown;
        shown.heartrate.selected = true;
        shown.heartrate.finalValue = *combined.heartrate;
        shown.heartrate.fromSeconds = run.fromSeconds;
        shown.heartrate.toSeconds = run.toSeconds;
        auto& [setPlan, setResults] = shownBySet[layoutName(recordings[plan[m].recording].layout)];
        setPlan.push_back(plan[m]);
        setResults.push_back(std::move(shown));
    }
    SetLags lags;
    for (const auto& [set, shown] : shownBySet)
        lags[set] = bestReferenceLag(recordings, shown.first, shown.second, defaultLagCandidates());
    return lags;
}

double lagOf(const SetLags& lags, const std::string& set)
{
    const auto found = lags.find(set);
    return found == lags.end() ? 0.0 : found->second;
}

// The figures of results (each from the fold `foldOf` names) against their
// lagged references, with the lag of each fold and set they hold.
LaggedSummary laggedFigures(const std::vector<RecordingResult>& results, const std::vector<int>& foldOf,
                            const std::vector<SetLags>& foldLags)
{
    // results and foldOf are parallel. The inner set names a fold once and in ascending order, so
    // a data set held out in folds 0 and 2 lists two lags, that of fold 0 first. Folds count from
    // 0 here, and foldLags must already be filled for each fold named.
    std::map<std::string, std::set<int>> foldsBySet;
    for (std::size_t i = 0; i < results.size(); ++i)
        foldsBySet[results[i].layout].insert(foldOf[i]);
    auto summary = summarizeLagged(results, {});
    for (const auto& [set, folds] : foldsBySet)
        for (const int fold : folds)
            summary.secondsBySet[set].push_back(lagOf(foldLags[static_cast<std::size_t>(fold)], set));
    return summary;
}

// The combination equal to the values in force, or the first.
std::size_t startingCombination(const std::vector<nlohmann::json>& combinations, const nlohmann::json& written)
{
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        // The row has to give each key of the combination with an equal value; a key it leaves out
        // is a mismatch. An empty combination, from a side without axes, matches at once.
        bool same = true;
        for (const auto& [key, value] : combinations[i].items()) {
            const auto current = written.is_object() ? written.find(key) : written.end();
            if (current == written.end() || *current != value)
                same = false;
        }
        if (same)
            return i;
    }
    return 0;
}

// The values in force as the row gives them; null for a key it does not give.
nlohmann::json currentValues(const nlohmann::json& written, const std::vector<TuningGrid::Axis>& axes)
{
    // value() throws on JSON that is not an object, hence the test before it.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, _] : axes)
        values[key] = written.is_object() ? written.value(key, nlohmann::json(nullptr)) : nlohmann::json(nullptr);
    return values;
}

// Goes through combinedFrom so that measured results are charged by the same formula, and in the
// same float precision, as predicted ones.
double meanCost(const std::vector<RecordingResult>& results, const SweepCost& cost)
{
    double sum = 0;
    for (const auto& result : results)
        sum += cost.of(combinedFrom(result));
    return results.empty() ? 0.0 : sum / static_cast<double>(results.size());
}

bool sameValue(const std::optional<double>& real, const std::optional<float>& combined)
{
    // Two missing values agree, one alone does not. The real value is narrowed first because the
    // prediction is a float: 72.4 agrees with a predicted 72.4, while 72.41 is 0.01 away and does
    // not.
    if (!real || !combined)
        return real.has_value() == combined.has_value();
    return std::abs(static_cast<float>(*real) - *combined) < 1e-3f;
}

std::vector<FrontPoint> heartrateFront(const SideRuns& runs, const std::vector<nlohmann::json>& combinations)
{
    // For each number of heart rates shown, the combination with the least error; at equal error
    // the earlier one stays.
    std::map<int, FrontPoint> best;
    for (std::size_t h = 0; h < runs.size(); ++h) {
        int results = 0, compared = 0;
        double absolute = 0;
        for (const auto& run : runs[h]) {
            if (!run.done() || !run.finalValue)
                continue;
            // Heart rates without a reference count as results too, but the error is averaged only
            // over those that have one.
            ++results;
            if (run.reference) {
                ++compared;
                absolute += std::abs(*run.finalValue - *run.reference);
            }
        }
        if (compared == 0)
            continue;
        const double error = absolute / compared;
        auto found = best.find(results);
        if (found == best.end() || error < found->second.meanAbsoluteError - 1e-12)
            best[results] = {results, error, combinations[h]};
    }
    // Only points that no point with more results beats.
    std::vector<FrontPoint> front;
    // Goes from the most results to the fewest and keeps a point only if its error is below that
    // of all points kept before. With 40 results at 3.0, 38 at 3.5 and 30 at 2.1, the first and
    // last stay: 38 offers fewer results and a larger error than 40.
    double least = std::numeric_limits<double>::infinity();
    for (auto it = best.rbegin(); it != best.rend(); ++it) {
        if (it->second.meanAbsoluteError < least) {
            least = it->second.meanAbsoluteError;
            front.push_back(it->second);
        }
    }
    return front;
}

} // namespace

// The charges add up: a measurement that is unfinished and shows no heart rate pays for both.
double SweepCost::of(const CombinedMeasurement& measurement) const
{
    double total = 0;
    if (!measurement.heartrate)
        total += missingHeartrate;
    else if (measurement.heartrateReference) {
        // 84 against a reference of 72 costs 12 plus grossHeartrate; an error of exactly 10 costs
        // just 10. A heart rate without a reference costs nothing, as there is no telling how far
        // off it is.
        const double error = std::abs(*measurement.heartrate - *measurement.heartrateReference);
        total += error + (error > 10.0 ? grossHeartrate : 0.0);
    }
    if (!measurement.finished)
        total += unfinished;
    // The weight applies to an error only: 95 against 97 costs 2 x spo2Weight, while a missing
    // value costs missingSpo2 as it stands. Without a reference SpO2 adds nothing, shown or not.
    if (measurement.spo2 && measurement.spo2Reference)
        total += spo2Weight * std::abs(*measurement.spo2 - *measurement.spo2Reference);
    else if (measurement.spo2Reference)
        total += missingSpo2;
    return total;
}

nlohmann::ordered_json SweepCost::toJson() const
{
    return {{"missingHeartrate", missingHeartrate},
            {"grossHeartrate", grossHeartrate},
            {"unfinished", unfinished},
            {"spo2Weight", spo2Weight},
            {"missingSpo2", missingSpo2}};
}

SweepReport runTuningSweep(const std::vector<EvaluationRecording>& recordings, const tuning::TuningSettings& base,
                           const SweepOptions& options)
{
    SweepReport report;
    report.grid = options.grid;
    report.cost = options.cost;
    // Positions in this plan tie the rest together: they index the columns of both SideRuns, the
    // training lists and the results of the full run. The plan has to keep its order from here on.
    const auto plan = planMeasurements(recordings, options.planning);
    report.recordings = static_cast<int>(recordings.size());
    report.measurements = static_cast<int>(plan.size());
    const auto heartrateCombinations = TuningGrid::combinations(options.grid.heartrate);
    const auto spo2Combinations = TuningGrid::combinations(options.grid.spo2);
    report.heartrateCombinations = heartrateCombinations.size();
    report.spo2Combinations = spo2Combinations.size();

    const SideRuns heartrateRuns =
        measureSide(recordings, plan, base, heartrateCombinations, true, options, "heart-rate values");
    const SideRuns spo2Runs = measureSide(recordings, plan, base, spo2Combinations, false, options, "SpO2 values");
    const Selector selector(heartrateRuns, spo2Runs, spo2Waits(base, spo2Combinations), options.cost);
    // The search starts from the heart-rate values in force if the grid holds them, otherwise from
    // the first combination.
    const std::size_t start = startingCombination(heartrateCombinations, base.heartrate().written);

    // Cost and summary are predictions, made on the very measurements given for the choice. How
    // the values do elsewhere comes from measure.
    const auto choiceOf = [&](std::pair<std::size_t, std::size_t> chosen, const std::vector<std::size_t>& measurements) {
        const auto [h, s] = chosen;
        SweepChoice choice;
        choice.heartrate = heartrateCombinations[h];
        choice.spo2 = spo2Combinations[s];
        choice.cost = selector.cost(h, s, measurements);
        std::vector<RecordingResult> predicted;
        for (const auto m : measurements)
            predicted.push_back(resultFrom(selector.combined(h, s, m)));
        choice.summary = summarize(predicted);
        return choice;
    };
    // Here both sides run together, so that what one does to the other shows, which runs of a
    // single side cannot tell.
    EvaluationOptions real = options.evaluation;
    real.runHeartrate = real.runSpo2 = true;
    real.storeInFreshDataDirectory = false;
    // Held out, the shown rates are held against the independent rate on
    // the same measurements, as evaluate does.
    real.independentRate = true;
    const auto measure = [&](const SweepChoice& choice, const std::vector<PlannedMeasurement>& subset,
                             const std::string& stage) {
        return evaluatePlan(recordings, subset, settingsWith(base, choice.heartrate, choice.spo2), real, options.jobs,
                            [&](std::size_t done, std::size_t total) {
                                if (options.progress)
                                    options.progress(stage, done, total);
                            });
    };

    const SubjectFolds subjectFolds(options.folds, recordings.size());
    const int folds = subjectFolds.count();
    std::vector<RecordingResult> pooled;
    std::vector<PlannedMeasurement> pooledPlan;
    std::vector<int> pooledFold;
    // Each fold's lags, chosen on its training folds; they only rescore
    // its held-out measurements and choose nothing else.
    std::vector<SetLags> foldLags(static_cast<std::size_t>(folds));
    double pooledCost = 0;
    for (int fold = 0; fold < folds; ++fold) {
        std::vector<std::size_t> training;
        std::vector<PlannedMeasurement> heldOutPlan;
        std::set<std::size_t> heldOutRecordings;
        for (std::size_t m = 0; m < plan.size(); ++m) {
            // Split by recording, not by measurement, so that several measurements of one
            // recording land on the same side.
            if (subjectFolds.of(plan[m].recording) == fold) {
                heldOutPlan.push_back(plan[m]);
                heldOutRecordings.insert(plan[m].recording);
            } else {
                training.push_back(m);
            }
        }
        // A fold whose recordings have no planned measurement is left out, so the report may list
        // fewer folds than were asked for.
        if (heldOutPlan.empty())
            continue;
        SweepFold entry;
        entry.fold = fold + 1;
        entry.recordings = static_cast<int>(heldOutRecordings.size());
        entry.measurements = static_cast<int>(heldOutPlan.size());
        // Values and lags are both chosen on training alone. Letting a held-out measurement into
        // either would make the held-out figures look better than they are.
        const auto chosen = selector.choose(start, training);
        entry.choice = choiceOf(chosen, training);
        auto results = measure(entry.choice, heldOutPlan, "held-out fold " + std::to_string(fold + 1));
        // The order matters: laggedFigures reads this fold's entry of foldLags, and the lags are
        // applied to the results before these are summarized and copied into pooled.
        const SetLags& lags = foldLags[static_cast<std::size_t>(fold)] =
            referenceLagsOn(recordings, plan, selector, heartrateRuns, chosen, training);
        applyReferenceLag(recordings, heldOutPlan, results,
                          [&](std::size_t m) { return lagOf(lags, results[m].layout); });
        entry.heldOut = summarize(results);
        entry.heldOut.lagged = laggedFigures(results, std::vector<int>(results.size(), fold), foldLags);
        entry.heldOutCost = meanCost(results, options.cost);
        // Weighted by the number of measurements, so that the division after the loop gives a mean
        // over measurements and not over folds. Costs of 4 over three measurements and 8 over one
        // give (12 + 8) / 4 = 5, not 6.
        pooledCost += entry.heldOutCost * static_cast<double>(results.size());
        // The three pooled lists grow together; entry m of each belongs to the same measurement.
        pooled.insert(pooled.end(), results.begin(), results.end());
        pooledPlan.insert(pooledPlan.end(), heldOutPlan.begin(), heldOutPlan.end());
        pooledFold.insert(pooledFold.end(), results.size(), fold);
        report.folds.push_back(std::move(entry));
    }
    report.heldOut = summarize(pooled);
    report.heldOut.lagged = laggedFigures(pooled, pooledFold, foldLags);
    // Each data set's SpO2 against the population mean of its own other folds.
    struct SetMeasurements {
        std::vector<PlannedMeasurement> plan;
        std::vector<RecordingResult> results;
        std::vector<int> folds;
    };
    // Regrouped from the pooled results, so no measurement is run again. Each keeps its fold,
    // which laggedFigures needs to find the lag it was scored with.
    std::map<std::string, SetMeasurements> byLayout;
    for (std::size_t m = 0; m < pooled.size(); ++m) {
        auto& set = byLayout[pooled[m].layout];
        set.plan.push_back(pooledPlan[m]);
        set.results.push_back(pooled[m]);
        set.folds.push_back(pooledFold[m]);
    }
    for (const auto& [layout, measured] : byLayout) {
        auto summary = summarize(measured.results);
        summary.lagged = laggedFigures(measured.results, measured.folds, foldLags);
        summary.spo2HeldOut = heldOutSpo2Scores(measured.plan, measured.results, subjectFolds);
        report.heldOutByLayout[layout] = std::move(summary);
    }
    report.heldOutCost = pooled.empty() ? 0.0 : pooledCost / static_cast<double>(pooled.size());

    // The pair to use in the end may draw on all measurements. Its figures therefore come from the
    // recordings that chose it, unlike the held-out ones.
    std::vector<std::size_t> everything(plan.size());
    for (std::size_t m = 0; m < plan.size(); ++m)
        everything[m] = m;
    const auto chosenOnAll = selector.choose(start, everything);
    report.chosen = choiceOf(chosenOnAll, everything);
    const auto chosenResults = measure(report.chosen, plan, "chosen values");
    report.chosenMeasured = summarize(chosenResults);
    {
        const auto [h, s] = chosenOnAll;
        // Tests what the search rests on, that two runs of one side each predict the run of both.
        // A measurement counts once, even if its finished state, heart rate and SpO2 all differ.
        for (std::size_t m = 0; m < plan.size(); ++m) {
            const auto combined = selector.combined(h, s, m);
            const auto& result = chosenResults[m];
            if (combined.finished != result.finished() || !sameValue(result.heartrate.finalValue, combined.heartrate) ||
                !sameValue(result.spo2.finalValue, combined.spo2))
                ++report.disagreements;
        }
    }

    report.heartrateFront = heartrateFront(heartrateRuns, heartrateCombinations);

    // Only the keys the grid sweeps are listed, but the runs below use base whole, so values in
    // force that the grid does not contain are measured all the same. This cost comes from real
    // runs, while that of the chosen values is a prediction; chosenMeasured holds their real
    // figures.
    report.shipped.heartrate = currentValues(base.heartrate().written, options.grid.heartrate);
    report.shipped.spo2 = currentValues(base.spo2().written, options.grid.spo2);
    const auto shippedResults = evaluatePlan(recordings, plan, base, real, options.jobs, [&](std::size_t done, std::size_t total) {
        if (options.progress)
            options.progress("values in force", done, total);
    });
    report.shipped.summary = summarize(shippedResults);
    report.shipped.cost = meanCost(shippedResults, options.cost);
    return report;
}

// Most results first, the order heartrateFront was built in.
nlohmann::ordered_json SweepReport::frontJson() const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& point : heartrateFront)
        list.push_back({{"results", point.results}, {"mae", point.meanAbsoluteError}, {"heartrate", point.heartrate}});
    return list;
}

// Within each fold, the cost under "chosen" is predicted on the training folds and the one under
// "heldOut" is measured.
nlohmann::ordered_json SweepReport::toJson() const
{
    const auto choiceJson = [](const SweepChoice& choice) {
        return nlohmann::ordered_json{{"heartrate", choice.heartrate},
                                      {"spo2", choice.spo2},
                                      {"cost", choice.cost},
                                      {"summary", choice.summary.toJson()}};
    };
    const auto layoutsJson = [this] {
        nlohmann::ordered_json layouts = nlohmann::ordered_json::object();
        for (const auto& [layout, summary] : heldOutByLayout)
            layouts[layout] = summary.toJson();
        return layouts;
    };
    nlohmann::ordered_json foldList = nlohmann::ordered_json::array();
    for (const auto& fold : folds)
        foldList.push_back({{"fold", fold.fold},
                            {"recordings", fold.recordings},
                            {"measurements", fold.measurements},
                            {"chosen", choiceJson(fold.choice)},
                            {"heldOut", {{"cost", fold.heldOutCost}, {"summary", fold.heldOut.toJson()}}}});
    return {{"grid", grid.toJson()},
            {"cost", cost.toJson()},
            {"combinations", {{"heartrate", heartrateCombinations}, {"spo2", spo2Combinations}}},
            {"recordings", recordings},
            {"measurements", measurements},
            {"folds", std::move(foldList)},
            {"heldOut", {{"cost", heldOutCost}, {"summary", heldOut.toJson()}, {"byLayout", layoutsJson()}}},
            {"chosen", choiceJson(chosen)},
            {"chosenMeasured", chosenMeasured.toJson()},
            {"combinedSidesDisagreements", disagreements},
            {"heartrateFront", frontJson()},
            {"inForce", choiceJson(shipped)}};
}

std::string SweepReport::text() const
{
    // Indents line by line and ends each with a newline, even where the text lacks the last one. A
    // closing newline adds no blank line: "a\nb\n" gives two lines. When none is left, end - start
    // is a huge count, which substr cuts to the rest of the text.
    const auto indented = [](const std::string& text) {
        std::string out;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            out += "    " + text.substr(start, end - start) + "\n";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return out;
    };
    const auto costText = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    std::string text = "sweep over " + std::to_string(recordings) + " recordings (" + std::to_string(measurements) +
                       " measurements): " + std::to_string(heartrateCombinations) + " heart-rate x " +
                       std::to_string(spo2Combinations) + " SpO2 combinations\n";
    // The 10 bpm is written out here and has to follow the limit in SweepCost::of.
    text += "cost per measurement: |HR error| (+" + costText(cost.grossHeartrate) + " beyond 10 bpm), " +
            costText(cost.missingHeartrate) + " without a heart rate, +" +
            costText(cost.unfinished) + " unfinished, +" + costText(cost.spo2Weight) + " x |SpO2 error| (" +
            costText(cost.missingSpo2) + " without an SpO2 where there is a reference)\n\n";
    // The gap between a fold's two costs shows how far its choice leaned on the recordings it was
    // made on.
    for (const auto& fold : folds) {
        text += "fold " + std::to_string(fold.fold) + " (" + std::to_string(fold.recordings) +
                " recordings held out): chosen on the others, cost " + costText(fold.choice.cost) + "\n";
        text += "    heart rate " + fold.choice.heartrate.dump() + "\n    SpO2 " + fold.choice.spo2.dump() + "\n";
        text += "  held out: cost " + costText(fold.heldOutCost) + "\n" + indented(summaryText(fold.heldOut));
    }
    text += "\nall held-out folds together: cost " + costText(heldOutCost) + "\n" + indented(summaryText(heldOut));
    for (const auto& [layout, summary] : heldOutByLayout)
        text += "  held out, " + layout + " only:\n" + indented(summaryText(summary));
    text += "\nchosen on all recordings (cost " + costText(chosen.cost) + "):\n    heart rate " +
            chosen.heartrate.dump() + "\n    SpO2 " + chosen.spo2.dump() + "\n" +
            indented(summaryText(chosenMeasured));
    text += "  measurements where the two one-side runs did not predict the whole run: " +
            std::to_string(disagreements) + "\n";
    text += "\nheart rate alone, least error for a number of heart rates shown (of " + std::to_string(measurements) +
            "):\n";
    for (const auto& point : heartrateFront) {
        // The buffer takes only the fixed-width figures. The values are appended as a string,
        // because their length depends on the grid.
        char line[64];
        std::snprintf(line, sizeof line, "    %3d: MAE %5.2f bpm  ", point.results, point.meanAbsoluteError);
        text += line + point.heartrate.dump() + "\n";
    }
    text += "\nvalues in force (cost " + costText(shipped.cost) + "):\n    heart rate " + shipped.heartrate.dump() +
            "\n    SpO2 " + shipped.spo2.dump() + "\n" + indented(summaryText(shipped.summary));
    return text;
}

} // namespace lumitra::evaluation
