#include "evaluation/EvaluationSummary.h"
#include "evaluation/HeldOutSpo2.h"
#include "evaluation/Spo2CalibrationRun.h"
#include "evaluation/Spo2Scores.h"
#include "evaluation/SubjectFolds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumitra::evaluation {
namespace {

TEST(SubjectFolds, EachRecordingInOneFoldAtLeastTwoAtMostOneARecording)
{
    EXPECT_EQ(SubjectFolds(5, 31).count(), 5);
    EXPECT_EQ(SubjectFolds(5, 3).count(), 3);
    EXPECT_EQ(SubjectFolds(5, 1).count(), 2);
    const SubjectFolds folds(5, 31);
    EXPECT_EQ(folds.of(0), 0);
    EXPECT_EQ(folds.of(7), 2);
}

TEST(Spo2Scores, BaselineIsTheMeanOfTheOtherFoldsScoredOnTheShownValues)
{
    // Fold 0's population mean is 96 (fold 1's), fold 1's is 90 (fold 0's).
    const std::vector<FoldReference> population = {{0, 88}, {0, 92}, {1, 95}, {1, 97}};
    const std::vector<ScoredSpo2> shown = {{0, 85, 88}, {1, 99, 97}};
    const auto scores = scoreSpo2(shown, population);
    EXPECT_EQ(scores.compared, 2);
    EXPECT_DOUBLE_EQ(*scores.meanAbsoluteError, 2.5);
    EXPECT_DOUBLE_EQ(*scores.baselineMeanAbsoluteError, (8.0 + 7.0) / 2);

    // A fold with no other fold to learn from leaves no baseline at all.
    EXPECT_FALSE(scoreSpo2({{0, 85, 88}}, {{0, 88}}).baselineMeanAbsoluteError);
    const auto none = scoreSpo2({}, population);
    EXPECT_EQ(none.compared, 0);
    EXPECT_FALSE(none.meanAbsoluteError);
    EXPECT_FALSE(none.baselineMeanAbsoluteError);
}

TEST(Spo2Scores, HypoxaemiaAndFalseAlarmsAtTheirBoundaries)
{
    // shown, reference
    const std::vector<ScoredSpo2> shown = {
        {0, 85, 80},   // caught
        {0, 89.9, 89}, // caught
        {0, 90, 85},   // missed: 90 is not below 90
        {0, 95, 90},   // rightly not low
        {0, 88, 94.9}, // wrongly low, not yet a false alarm
        {0, 70, 95},   // false alarm: the reference is at least 95
        {0, 89, 99},   // false alarm
    };
    const auto scores = scoreSpo2(shown, {});
    const auto& counts = scores.hypoxaemia;
    EXPECT_EQ(counts.truePositives, 2);
    EXPECT_EQ(counts.falseNegatives, 1);
    EXPECT_EQ(counts.trueNegatives, 1);
    EXPECT_EQ(counts.falsePositives, 3);
    EXPECT_DOUBLE_EQ(*counts.sensitivity(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(*counts.specificity(), 1.0 / 4);
    EXPECT_EQ(scores.falseAlarms, 2);

    // Without a low reference there is no sensitivity, but the counts stay.
    const auto resting = scoreSpo2({{0, 97, 98}, {0, 99, 97}}, {});
    EXPECT_FALSE(resting.hypoxaemia.sensitivity());
    EXPECT_DOUBLE_EQ(*resting.hypoxaemia.specificity(), 1.0);
    const auto json = resting.toJson();
    EXPECT_TRUE(json["hypoxaemia"]["sensitivity"].is_null());
    EXPECT_EQ(json["hypoxaemia"]["trueNegatives"], 2);
    EXPECT_EQ(json["falseAlarms"], 0);
}

RecordingResult measured(std::optional<double> shown, std::optional<double> reference,
                         const std::string& outcome = "finished")
{
    RecordingResult result;
    result.outcome = outcome;
    result.spo2 = {true, shown.has_value(), shown, reference};
    return result;
}

TEST(HeldOutSpo2, FoldsComeFromThePlanAndOnlyShownValuesAreScored)
{
    const std::vector<PlannedMeasurement> plan = {{0, 0}, {0, 60}, {1, 0}, {1, 60}, {2, 0}};
    const std::vector<RecordingResult> results = {
        measured(90, 92),         // recording 0: fold 0
        measured({}, 94),         // not shown, but part of the population
        measured(99, 98),         // recording 1: fold 1
        measured(97, 96, "error"), // an error is neither scored nor population
        measured(96, 97),         // recording 2: fold 0
    };
    const SubjectFolds folds(2, 3);
    const auto population = spo2Population(plan, results, folds);
    ASSERT_EQ(population.size(), 4u);
    const auto scores = heldOutSpo2Scores(plan, results, folds);
    EXPECT_EQ(scores.compared, 3);
    EXPECT_DOUBLE_EQ(*scores.meanAbsoluteError, (2.0 + 1.0 + 1.0) / 3);
    // Fold 0 against 98; fold 1 against the mean of 92, 94 and 97.
    const double foldZero = (92.0 + 94.0 + 97.0) / 3;
    EXPECT_DOUBLE_EQ(*scores.baselineMeanAbsoluteError, (std::abs(98.0 - 92) + std::abs(foldZero - 98) + 1.0) / 3);

    // In the summary's SpO2 figures, beside the existing ones.
    auto summary = summarize(results);
    summary.spo2HeldOut = scores;
    const auto json = summary.toJson();
    EXPECT_EQ(json["spo2"]["compared"], 3);
    EXPECT_DOUBLE_EQ(json["spo2"]["baseline"]["mae"].get<double>(), *scores.baselineMeanAbsoluteError);
    EXPECT_FALSE(json.contains("spo2Calibration"));
    EXPECT_FALSE(summarize(results).toJson()["spo2"].contains("baseline"));
}

EvaluationRecording recordingWith(std::vector<double> spo2)
{
    EvaluationRecording recording;
    recording.reference.spo2 = std::move(spo2);
    return recording;
}

TEST(Spo2CalibrationRun, ReadingFromTheFirstSecondsCalibratesTheFirstMeasurementAndScoresTheLaterOnes)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Readings: 97 (median of 96, 97, 98), 98, none for the third.
    const std::vector<EvaluationRecording> recordings = {recordingWith({96, 97, 98, 80}),
                                                         recordingWith({98, 98, 98, 85}),
                                                         recordingWith({none, none, none, 90})};
    const std::vector<PlannedMeasurement> plan = {{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 3}, {2, 0}, {2, 3}};
    const std::vector<RecordingResult> results = {
        measured(92, 97), // calibrates recording 0: +5
        measured(90, 95), // starts inside the first seconds: not scored
        measured(86, 88), // scored: 91 offset only
        measured(94, 98), // calibrates recording 1: +4
        measured(88, 86), // scored: 92 offset only
        measured(95, 95), // recording 2 has no reading: neither
        measured(90, 90),
    };
    const auto run = simulateSpo2Calibration(recordings, plan, results, SubjectFolds(2, recordings.size()), 3);
    EXPECT_EQ(run.recordings, 2);
    EXPECT_EQ(run.calibrated, 2);
    EXPECT_EQ(run.offsetOnly.compared, 2);
    EXPECT_DOUBLE_EQ(*run.offsetOnly.meanAbsoluteError, (3.0 + 6.0) / 2);
    EXPECT_EQ(run.holdingTheReading.compared, 2);
    EXPECT_DOUBLE_EQ(*run.holdingTheReading.meanAbsoluteError, (9.0 + 12.0) / 2);
    // Each fold's slope is chosen on the other fold only: recording 0 (fold 0)
    // wants 1.5 ((88 - 97) / (86 - 92)), recording 1 (fold 1) 2.0.
    ASSERT_EQ(run.slopeByFold.size(), 2u);
    EXPECT_DOUBLE_EQ(*run.slopeByFold[0], 2.0);
    EXPECT_DOUBLE_EQ(*run.slopeByFold[1], 1.5);
    // 97 + 2 x (86 - 92) = 85 against 88; 98 + 1.5 x (88 - 94) = 89 against 86.
    EXPECT_DOUBLE_EQ(*run.populationSlope.meanAbsoluteError, 3.0);
    const auto json = run.toJson();
    EXPECT_EQ(json["firstSeconds"], 3.0);
    EXPECT_EQ(json["populationSlope"]["slopeByFold"].size(), 2u);
    EXPECT_TRUE(json["offsetOnly"].contains("hypoxaemia"));

    // A first measurement without an SpO2 leaves its recording uncalibrated.
    auto withoutFirst = results;
    withoutFirst[0] = measured({}, 97);
    const auto fewer = simulateSpo2Calibration(recordings, plan, withoutFirst, SubjectFolds(2, recordings.size()), 3);
    EXPECT_EQ(fewer.calibrated, 1);
    EXPECT_EQ(fewer.offsetOnly.compared, 1);
}

} // namespace
} // namespace lumitra::evaluation
