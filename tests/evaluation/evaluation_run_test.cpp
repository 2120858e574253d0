#include "evaluation/BatchEvaluation.h"
#include "evaluation/RecordingEvaluator.h"
#include "evaluation/RecordingFinder.h"
#include "evaluation/SideRun.h"
#include "evaluation/TuningSweep.h"
#include "evaluation/WorkerPool.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "testing/EvaluationFixtures.h"
#include "testing/SettingsFixtures.h"
#include "testing/DefaultDataDirectory.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>

namespace lumitra::evaluation {
namespace {

using testing::TemporaryDirectory;

// The first table is for the heart rate, the second for SpO2. Tests rely on some of these numbers:
// rawDataSize 256 sets the window length and neededValidHeartrate 10 the count of accepted rates.
// The argument switches only the SpO2 algorithm.
tuning::TuningSettings fixedSettings(bool newSpo2Algorithm = false)
{
    return testing::makeSettings(
        {{"rawDataSize", 256}, {"skipFramesBetweenMeasurements", 5}, {"minimumBpm", 40}, {"TTValidPercent", 40},
         {"TTMaxDistance", 5}, {"neededValidHeartrate", 10}},
        {{"useNewAlgorithm", newSpo2Algorithm}, {"useTrend", true}, {"rawDataSize", 90}, {"framesBeforeBeginning", 45},
         {"skipFramesBetweenMeasurements", 5}, {"neededValidSpo2", 10}, {"grids", {6, 7, 10, 11}}});
}

EvaluationRecording recordingOf(std::string name, std::vector<platform::media::MeanColour> trace, std::vector<double> heartrate,
                                std::vector<double> spo2)
{
    EvaluationRecording recording;
    // The assignment runs from right to left: the text is moved into signalFile and then copied
    // from there into name, so both hold it.
    recording.name = recording.signalFile = std::move(name);
    // The layout decides the set a recording is reported under, which is why the sweep tests look
    // for the key "mths".
    recording.layout = RecordingLayout::Mths;
    // The samples are shared and constant, so copying a recording into a list does not copy its
    // trace.
    recording.samples = std::make_shared<const std::vector<platform::media::MeanColour>>(std::move(trace));
    recording.reference = {std::move(heartrate), std::move(spo2), {}};
    return recording;
}

// A trace whose blue swing is small against its level: the old SpO2
// algorithm gives low values, so the weak-signal stop ends it.
std::vector<platform::media::MeanColour> weakTrace(double bpm, double seconds)
{
    auto trace = testing::pulseTrace(bpm, seconds);
    // Only the distance from the level of 20 shrinks, to a fifth: a blue value of 25 becomes 21.
    // The level and the timing of the pulse stay as they were.
    for (std::size_t i = 0; i < trace.size(); ++i)
        trace[i].blue = 20.0f + 0.2f * (trace[i].blue - 20.0f);
    return trace;
}

class EvaluationRunTest : public ::testing::Test {
protected:
    // Made anew for each test, so a file found in it was written by that test.
    testing::DefaultDataDirectory usersData;
};

TEST_F(EvaluationRunTest, MeasuresARecordingAndStoresOnlyInItsOwnDataDirectory)
{
    const auto recording = recordingOf("signal_1.npy", testing::pulseTrace(72, 70), std::vector<double>(70, 72.0),
                                       std::vector<double>(70, 97.0));
    // The second argument is the second of the recording at which the measurement starts.
    const auto result = evaluateMeasurement(recording, 0, fixedSettings(), {});
    EXPECT_EQ(result.outcome, "finished");
    EXPECT_EQ(result.storedRecords, 1); // the record went to the measurement's own folder
    ASSERT_TRUE(result.heartrate.finalValue);
    EXPECT_NEAR(*result.heartrate.finalValue, 72.0, 1.5);
    EXPECT_EQ(result.heartrate.reference, 72.0);
    EXPECT_EQ(result.spo2.reference, 97.0);
    // The run ends once neededValidHeartrate rates are accepted, which the settings above put at
    // 10.
    EXPECT_EQ(result.heartrate.accepted, 10);
    // The reference covers the windows of the newest 11 heart rates: at least one window long, inside the run.
    EXPECT_GE(result.heartrate.toSeconds - result.heartrate.fromSeconds, 256.0 / 15.0);
    // A span that ran past the end of the measurement would compare the result with reference
    // seconds it had not seen.
    EXPECT_LE(result.heartrate.toSeconds, result.seconds);
    EXPECT_GT(result.heartrate.fromSeconds, 0.0);

    // Nothing was stored in the user's data directory.
    EXPECT_FALSE(std::filesystem::exists(usersData.defaultsFile()));
    // Checks the contents as well as the file: a store opened on the user's directory must hold no
    // saved values.
    EXPECT_FALSE(history::UserDefaults::openIn(usersData.path())->hasValueForKey(history::HistoryKey::kValues));
}

TEST_F(EvaluationRunTest, TheIndependentRateReadsTheSecondsOfTheHeartRateWhenAskedFor)
{
    // 72 bpm until 40 s, 96 after: a measurement started at 40 s has its
    // heart rate's seconds in the faster part.
    auto trace = testing::pulseTrace(72, 40);
    const auto faster = testing::pulseTrace(96, 100);
    // Leaves out the first 40 s of the faster trace, 40 x 30 samples, so that the joined trace
    // lasts 100 s and matches the 100 reference readings.
    trace.insert(trace.end(), faster.begin() + 40 * 30, faster.end());
    // The reference stays at 72 throughout, so an independent rate near 96 can only have come from
    // the trace.
    const auto recording =
        recordingOf("signal_4.npy", trace, std::vector<double>(100, 72.0), std::vector<double>(100, 97.0));
    EvaluationOptions options;
    // Without the option the field stays empty, so callers must test it before reading the rate.
    EXPECT_FALSE(evaluateMeasurement(recording, 0, fixedSettings(), options).independent);
    options.independentRate = true;
    const auto fromStart = evaluateMeasurement(recording, 0, fixedSettings(), options);
    ASSERT_TRUE(fromStart.independent && fromStart.independent->rate);
    // A precondition of the next check: if the span reached past 40 s, it would mix both rates and
    // 72 would no longer be the right answer.
    ASSERT_LE(fromStart.heartrate.toSeconds, 40.0);
    EXPECT_NEAR(*fromStart.independent->rate, 72, 1.0);
    const auto later = evaluateMeasurement(recording, 40, fixedSettings(), options);
    ASSERT_TRUE(later.independent && later.independent->rate);
    EXPECT_NEAR(*later.independent->rate, 96, 1.0);
}

TEST_F(EvaluationRunTest, ReferencesFollowTheStretchOfRecordingMeasured)
{
    // The reference changes at 60 s; a measurement started there must see the later readings.
    std::vector<double> heartrate(130, 72.0);
    // Only the reference changes; the trace stays at 72 bpm. The second measurement can therefore
    // get 100 only by reading from second 60 onwards.
    std::fill(heartrate.begin() + 60, heartrate.end(), 100.0);
    const std::vector<EvaluationRecording> recordings = {
        recordingOf("signal_2.npy", testing::pulseTrace(72, 130), heartrate, std::vector<double>(130, 97.0))};
    // Starts at 0 and 60 are planned. One at 120 would have just 10 s of the 130 s left, and the
    // plan does not include it.
    const auto plan = planMeasurements(recordings, {60, 60.0});
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].startSecond, 60);
    const auto results = evaluatePlan(recordings, plan, fixedSettings(), {}, 1);
    EXPECT_EQ(results[0].recording, "signal_2.npy");
    // A start other than 0 is added to the name, which keeps two measurements of one recording
    // apart.
    EXPECT_EQ(results[1].recording, "signal_2.npy@60s");
    EXPECT_EQ(results[0].heartrate.reference, 72.0);
    EXPECT_EQ(results[1].heartrate.reference, 100.0);
    EXPECT_EQ(results[1].outcome, "finished");
}

TEST_F(EvaluationRunTest, EveryMeasurementOfAPlanStoresInAStoreOfItsOwnAndLeavesNoFolder)
{
    // The plan's folder goes under TMPDIR; point it at a folder of this test's.
    testing::TemporaryDirectory temporary;
    const char* previous = std::getenv("TMPDIR");
    // Copies the text, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string restore = previous ? previous : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);

    std::vector<EvaluationRecording> recordings;
    for (const char* name : {"signal_1.npy", "signal_2.npy", "signal_3.npy"})
        recordings.push_back(recordingOf(name, testing::pulseTrace(72, 70), std::vector<double>(70, 72.0),
                                         std::vector<double>(70, 97.0)));
    // Runs the same plan with one job and with two, since both ways must keep the stores apart and
    // clean up after themselves.
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const auto results = evaluatePlan(recordings, planMeasurements(recordings, {}), fixedSettings(), {}, jobs);
        ASSERT_EQ(results.size(), 3u);
        for (const auto& result : results) {
            EXPECT_EQ(result.outcome, "finished");
            EXPECT_EQ(result.storedRecords, 1); // not the records of the measurements before
        }
        // Checked as soon as evaluatePlan returns, and within the loop, so a folder left by the
        // first pass is not blamed on the second.
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    }
    // The old pointer is only tested for null here. A variable that was not set is removed again,
    // since an empty TMPDIR is not the same as none.
    if (previous)
        ::setenv("TMPDIR", restore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(std::filesystem::exists(usersData.defaultsFile()));
}

TEST_F(EvaluationRunTest, AMeasurementWithoutResultIsStoppedAtTheLimitAndComparedOverWhatItMeasured)
{
    // A flat trace gives no heart rate; STOP comes at the limit.
    const auto recording = recordingOf("flat.csv", std::vector<platform::media::MeanColour>(30 * 40, platform::media::MeanColour{200, 60, 20}),
                                       std::vector<double>(40, 64.0), std::vector<double>(40, 98.0));
    EvaluationOptions options;
    options.limitSeconds = 20;
    const auto result = evaluateMeasurement(recording, 0, fixedSettings(), options);
    EXPECT_EQ(result.outcome, "stopped");
    EXPECT_NEAR(result.seconds, 20.02, 0.05);
    EXPECT_FALSE(result.heartrate.finalValue);
    // A reference is given even though there is no final value; it covers the seconds measured
    // until the stop.
    EXPECT_EQ(result.heartrate.reference, 64.0);
    EXPECT_EQ(result.storedRecords, 0);
    EXPECT_NEAR(result.heartrate.fromSeconds, 2.0, 0.1); // after the countdown
}

TEST_F(EvaluationRunTest, TheTwoOneSideRunsPredictTheWholeRun)
{
    struct Case {
        const char* name;
        std::vector<platform::media::MeanColour> trace;
        const char* outcome;
    } cases[] = {
        {"finishes", testing::pulseTrace(66, 62), "finished"},
        {"weak-signal stop", weakTrace(66, 62), "weak-signal"},
    };
    // The default argument keeps the old SpO2 algorithm, which the weak trace needs in order to be
    // stopped.
    const auto settings = fixedSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recording = recordingOf("r.npy", c.trace, std::vector<double>(62, 66.0), std::vector<double>(62, 97.0));
        EvaluationOptions both;
        // Set before the two copies below, so that all three runs go without a store of their own.
        both.storeInFreshDataDirectory = false;
        EvaluationOptions heartrateOnly = both, spo2Only = both;
        heartrateOnly.runSpo2 = false;
        spo2Only.runHeartrate = false;
        const auto whole = evaluateMeasurement(recording, 0, settings, both);
        const auto heartrate = evaluateMeasurement(recording, 0, settings, heartrateOnly);
        const auto spo2 = evaluateMeasurement(recording, 0, settings, spo2Only);
        EXPECT_EQ(whole.outcome, c.outcome);
        // Each one-side run supplies only its own side. Joined, the two must tell when and how a
        // run with both sides would have ended, so that sides can be tried separately.
        const auto combined = combineSides(SideRun::from(heartrate, heartrate.heartrate), SideRun::from(spo2, spo2.spo2));
        EXPECT_EQ(combined.finished, whole.finished());
        EXPECT_EQ(combined.weakSignal, whole.outcome == "weak-signal");
        // The tolerance is far below the length of a frame, so the prediction has to name the very
        // frame at which the whole run ended.
        EXPECT_NEAR(combined.seconds, whole.seconds, 1e-6);
        // Compares only whether a value is shown, not the value itself.
        EXPECT_EQ(combined.heartrate.has_value(), whole.heartrate.finalValue.has_value());
        EXPECT_EQ(combined.spo2.has_value(), whole.spo2.finalValue.has_value());
    }
}

TEST_F(EvaluationRunTest, WorkerProcessesGiveTheSameResultsInPlanOrder)
{
    std::vector<EvaluationRecording> recordings;
    // Four different rates give four different names and results, so two results in swapped places
    // would fail the comparison below.
    for (const double bpm : {60.0, 72.0, 90.0, 110.0})
        recordings.push_back(recordingOf("signal_" + std::to_string(static_cast<int>(bpm)) + ".npy",
                                         testing::pulseTrace(bpm, 62), std::vector<double>(62, bpm),
                                         std::vector<double>(62, 97.0)));
    const auto plan = planMeasurements(recordings, {});
    const auto here = evaluatePlan(recordings, plan, fixedSettings(true), {}, 1);
    // Four measurements for three workers: one of them has to take a second measurement, and
    // results may come back out of order.
    const auto forked = evaluatePlan(recordings, plan, fixedSettings(true), {}, 3);
    ASSERT_EQ(forked.size(), here.size());
    // Compares the whole JSON at each index, which checks both the contents and the plan order.
    for (std::size_t i = 0; i < here.size(); ++i)
        EXPECT_EQ(forked[i].toJson(), here[i].toJson()) << i;
    EXPECT_TRUE(std::filesystem::is_empty(usersData.path()));
}

TEST(WorkerPool, ATaskWhoseWorkerDiesIsReportedWithoutResult)
{
    // An empty slot means that no result arrived. The receiving function fills the slots, so it
    // has to run in this process; a write made in a worker would not be seen here.
    std::vector<std::optional<std::string>> results(6);
    WorkerPool(2).run(
        6,
        [](std::size_t index) {
            // SIGKILL cannot be caught, so the worker dies without sending a result or an error.
            if (index == 3)
                std::raise(SIGKILL);
            return "task " + std::to_string(index) + "\nwith a newline";
        },
        [&](std::size_t index, std::string result) {
            EXPECT_FALSE(results[index]) << "received twice: " << index;
            results[index] = std::move(result);
        });
    EXPECT_FALSE(results[3]);
    // The loss of one of the two workers must cost only its own task; the other five still have to
    // be done.
    for (const std::size_t index : {0u, 1u, 2u, 4u, 5u}) {
        ASSERT_TRUE(results[index]) << index;
        // The newline inside the result has become a space, so work whose result needs its line
        // breaks must encode them first.
        EXPECT_EQ(*results[index], "task " + std::to_string(index) + " with a newline");
    }
}

TEST_F(EvaluationRunTest, SweepChoosesOnTheOtherFoldsAndReportsOnlySummaries)
{
    std::vector<EvaluationRecording> recordings;
    for (const double bpm : {62.0, 75.0, 88.0})
        recordings.push_back(recordingOf("signal_" + std::to_string(static_cast<int>(bpm)) + ".npy",
                                         testing::pulseTrace(bpm, 62), std::vector<double>(62, bpm),
                                         std::vector<double>(62, 97.0)));
    SweepOptions options;
    std::string error;
    // An acceptance threshold no estimate reaches, against one they do.
    options.grid = *TuningGrid::fromJson(
        nlohmann::json::parse(R"({"heartrate": {"TTValidPercent": [101, 40]}, "spo2": {"neededValidSpo2": [1000, 5]}})"),
        error);
    // As many folds as recordings: each fold holds out one and chooses on the other two.
    options.folds = 3;
    options.jobs = 2;
    const auto report = runTuningSweep(recordings, fixedSettings(), options);
    EXPECT_EQ(report.heartrateCombinations, 2u);
    ASSERT_EQ(report.folds.size(), 3u);
    for (const auto& fold : report.folds) {
        EXPECT_EQ(fold.recordings, 1);
        EXPECT_EQ(fold.choice.heartrate["TTValidPercent"], 40);
        // The starting settings have 10 here, which is not in the grid, so a 5 shows that the
        // choice came from the sweep.
        EXPECT_EQ(fold.choice.spo2["neededValidSpo2"], 5);
        EXPECT_EQ(fold.heldOut.finished, 1);
    }
    // Each recording is held out once, so the three folds together give three measurements.
    EXPECT_EQ(report.heldOut.measurements, 3);
    EXPECT_EQ(*report.heldOut.shareCompleted, 1.0);
    // Held out, the shown rates stand beside the independent rate's on the same measurements.
    ASSERT_TRUE(report.heldOut.independent);
    EXPECT_EQ(report.heldOut.independent->shown, 3);
    EXPECT_EQ(report.heldOut.independent->spectrum.compared, 3);
    EXPECT_EQ(report.heldOut.independent->shipped.compared, 3);
    ASSERT_TRUE(report.heldOutByLayout.begin()->second.independent);
    EXPECT_NE(report.text().find("independent rate (bpm) on the 3 heart rates shown"), std::string::npos);
    EXPECT_EQ(report.disagreements, 0);
    EXPECT_EQ(report.shipped.heartrate["TTValidPercent"], 40);
    const auto json = report.toJson();
    EXPECT_TRUE(json["recordings"].is_number()); // a count, never a list of recordings
    // The names are built from the rate, as in signal_62, so finding one would mean that a single
    // recording had reached the report.
    EXPECT_EQ(json.dump().find("signal_62"), std::string::npos);
    EXPECT_EQ(report.text().find("signal_62"), std::string::npos);
}

TEST_F(EvaluationRunTest, SweepRescoresEachHeldOutFoldAtTheLagItsTrainingFoldsChoose)
{
    // Three oximeters some 7 s behind (8 bpm low until second 18) and one
    // ahead (8 bpm low from second 18): every fold's training folds hold at
    // least two that are behind, so every fold lags; the one ahead is better
    // plain, which only a lag chosen without it shows.
    std::vector<EvaluationRecording> recordings;
    for (const double bpm : {62.0, 75.0, 88.0, 70.0}) {
        const bool ahead = bpm == 70.0;
        std::vector<double> reference(62, bpm);
        // At 62 bpm the reference reads 54 for seconds 0-17 and 62 after. The recording at 70 bpm
        // is the reverse: 70 first, then 62 from second 18.
        std::fill(ahead ? reference.begin() + 18 : reference.begin(), ahead ? reference.end() : reference.begin() + 18,
                  bpm - 8.0);
        recordings.push_back(recordingOf("signal_" + std::to_string(static_cast<int>(bpm)) + ".npy",
                                         testing::pulseTrace(bpm, 62), reference, std::vector<double>(62, 97.0)));
    }
    SweepOptions options;
    std::string error;
    options.grid = *TuningGrid::fromJson(
        nlohmann::json::parse(R"({"heartrate": {"TTValidPercent": [101, 40]}, "spo2": {"neededValidSpo2": [1000, 5]}})"),
        error);
    // One recording in each fold, in order, so the fourth one, whose reference is ahead, is alone
    // in its fold.
    options.folds = 4;
    options.jobs = 2;
    const auto report = runTuningSweep(recordings, fixedSettings(), options);
    ASSERT_EQ(report.folds.size(), 4u);
    double lag = 0;
    for (const auto& fold : report.folds) {
        SCOPED_TRACE(fold.fold);
        EXPECT_EQ(fold.choice.heartrate["TTValidPercent"], 40); // the lag rescores, it chooses nothing
        // The lagged figures are optional, and the checks below read through them, so a missing
        // one has to end the test here.
        ASSERT_TRUE(fold.heldOut.lagged);
        const auto& lagged = *fold.heldOut.lagged;
        ASSERT_EQ(lagged.secondsBySet.count("mths"), 1u);
        ASSERT_EQ(lagged.secondsBySet.at("mths").size(), 1u);
        // Overwritten on each pass, so after the loop it holds the last fold's lag. The checks on
        // the report below use it for every fold and so also require all four to have chosen the
        // same lag.
        lag = lagged.secondsBySet.at("mths")[0];
        EXPECT_GT(lag, 3.0);
        EXPECT_LE(lag, 10.0);
        ASSERT_EQ(fold.heldOut.heartrate.compared, 1);
        ASSERT_EQ(lagged.heartrate.compared, 1);
        ASSERT_TRUE(lagged.independent && lagged.independent->spectrum.meanAbsoluteError);
        const double plain = *fold.heldOut.heartrate.meanAbsoluteError;
        const double atLag = *lagged.heartrate.meanAbsoluteError;
        const double independentPlain = *fold.heldOut.independent->spectrum.meanAbsoluteError;
        const double independentAtLag = *lagged.independent->spectrum.meanAbsoluteError;
        // Folds are numbered from 1 in the report, so 4 is the recording at index 3.
        if (fold.fold == 4) { // the oximeter ahead
            EXPECT_LT(plain, 2.0);
            EXPECT_GT(atLag, 5.0);
            EXPECT_GT(independentAtLag, 5.0);
        } else {
            // The span's median reads 8 bpm low as long as most of its seconds lie before second
            // 18. Moved later by the lag, most lie after it and the error nearly vanishes.
            EXPECT_GT(plain, 5.0);
            EXPECT_LT(atLag, 2.0);
            EXPECT_GT(independentPlain, 5.0);
            EXPECT_LT(independentAtLag, 2.0);
        }
    }
    // Together and per set, each fold's lag; the plain figures stay the headline.
    ASSERT_TRUE(report.heldOut.lagged);
    EXPECT_EQ(report.heldOut.lagged->secondsBySet.at("mths").size(), 4u);
    // An error of 8 bpm is not counted as gross, so the plain count stays at 0 although three of
    // the references are off.
    EXPECT_EQ(report.heldOut.heartrate.grossErrors, 0);
    EXPECT_EQ(report.heldOut.lagged->heartrate.compared, 4);
    ASSERT_TRUE(report.heldOutByLayout.at("mths").lagged);
    const auto json = report.toJson();
    // A fold has a single lag and writes it as a number; the figures over all folds write a list
    // with one entry per fold.
    EXPECT_EQ(json["folds"][0]["heldOut"]["summary"]["lagged"]["secondsBySet"]["mths"], lag);
    EXPECT_EQ(json["heldOut"]["byLayout"]["mths"]["lagged"]["secondsBySet"]["mths"].size(), 4u);
    const auto text = report.text();
    // The cast drops the decimals of std::to_string, so the text is expected to show whole seconds
    // without a fraction.
    const std::string lagSeconds = std::to_string(static_cast<int>(lag));
    EXPECT_NE(text.find("heart rate, reference lagged mths " + lagSeconds + " s: completed 1 of 1"), std::string::npos)
        << text;
    const std::string byFold = "mths " + lagSeconds + "/" + lagSeconds + "/" + lagSeconds + "/" + lagSeconds + " s by fold";
    EXPECT_NE(text.find("heart rate, reference lagged " + byFold), std::string::npos) << text;
    EXPECT_NE(text.find("independent rate (bpm), reference lagged on the 4 heart rates shown"), std::string::npos)
        << text;
}

} // namespace
} // namespace lumitra::evaluation
