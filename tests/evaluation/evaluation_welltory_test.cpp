/*
 * Follows a fingertip recording with a heart-rate strap beside it from its files to its
 * variability figures. The first tests turn the strap's intervals into beats and a heart rate for
 * each second, by hand-worked numbers. The later ones write made-up recordings into a temporary
 * folder, where findRecordings reads them and evaluateMeasurement compares camera and strap. The
 * folds at the end run several beat timer candidates over such recordings and report each choice
 * on the recording held out from it. Camera and strap files come from the same beats, so the two
 * should nearly agree.
 */
#include "evaluation/HrvFolds.h"
#include "evaluation/RecordingEvaluator.h"
#include "evaluation/RecordingFinder.h"
#include "evaluation/RrReference.h"
#include "platform/foundation/Log.h"
#include "testing/EvaluationFixtures.h"
#include "testing/SettingsFixtures.h"
#include "testing/DefaultDataDirectory.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace lumitra::evaluation {
namespace {

using testing::TemporaryDirectory;

TEST(RrReference, BeatsAndTheHeartrateOfEachSecondFromHandMadeIntervals)
{
    // Beats at 0, 1, 1.5, 2, 3, 3.75, 4.5 s.
    const auto beats = beatTimesFromIntervals({1000, 500, 500, 1000, 750, 750});
    EXPECT_EQ(beats, (std::vector<double>{0, 1, 1.5, 2, 3, 3.75, 4.5}));
    const auto rates = heartrateEachSecond(beats);
    // The beats span 4.5 s, which touches five seconds. The last one is kept as NaN instead of
    // being dropped, so the index stays the second.
    ASSERT_EQ(rates.size(), 5u);
    EXPECT_DOUBLE_EQ(rates[0], 60.0);
    EXPECT_DOUBLE_EQ(rates[1], 120.0); // two half-second intervals
    EXPECT_DOUBLE_EQ(rates[2], 60.0);
    EXPECT_DOUBLE_EQ(rates[3], 80.0);
    EXPECT_TRUE(std::isnan(rates[4])); // the beats end half-way through it

    // An interval that covers part of a second counts for that part.
    const auto uneven = heartrateEachSecond(beatTimesFromIntervals({600, 900, 500}));
    // These beats are at 0, 0.6, 1.5 and 2 s. They end exactly on a whole second, so no third,
    // half-covered entry follows.
    ASSERT_EQ(uneven.size(), 2u);
    // The first 0.6 s run at 100 bpm and the other 0.4 s at 66.7, which gives about 86.7; the next
    // second is half 66.7 and half 120, about 93.3.
    EXPECT_NEAR(uneven[0], 0.6 * 100.0 + 0.4 * 60000.0 / 900.0, 1e-9);
    EXPECT_NEAR(uneven[1], 0.5 * 60000.0 / 900.0 + 0.5 * 120.0, 1e-9);
    // A single beat has no interval and so no rate.
    EXPECT_TRUE(heartrateEachSecond({0.0}).empty());
}

TEST(RrReference, ReadsStrapIntervalsAndNamesWhatIsWrong)
{
    std::string error;
    // Line breaks and repeated spaces separate alike, so the number of intervals on a line means
    // nothing.
    EXPECT_EQ(parseRrIntervals("1203 1124\n974  1168 \n", "RR.txt", error), (std::vector<double>{1203, 1124, 974, 1168}));
    struct Case {
        std::string text;
        std::string error;
    };
    // A token has to be a number as a whole: "8o0" is not read as 8, and a comma does not
    // separate. The message counts intervals from 1 and names the file it was given.
    for (const Case& c : std::vector<Case>{
             {"", "RR.txt: holds no RR interval"},
             {" \n", "RR.txt: holds no RR interval"},
             {"800 8o0", "RR.txt: interval 2 is \"8o0\", expected a positive number of milliseconds"},
             {"800 -5", "RR.txt: interval 2 is \"-5\", expected a positive number of milliseconds"},
             {"0", "RR.txt: interval 1 is \"0\", expected a positive number of milliseconds"},
             {"800,810", "RR.txt: interval 1 is \"800,810\", expected a positive number of milliseconds"},
         }) {
        EXPECT_FALSE(parseRrIntervals(c.text, "RR.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A phone's fingertip recording against a strap: frames about 30 a second
// with jitter, a stretch where the camera delivered only 10 a second, and
// the strap's intervals of the same beats.
struct PhoneRecording {
    std::string ppg;
    std::string rr;
};

// Lays out the beats first, then draws the camera's colours from them and writes the same
// intervals as the strap's file. No randomness is used, so each call with the same length gives
// the same two texts.
PhoneRecording phoneRecording(double seconds)
{
    std::vector<double> intervals;
    std::vector<double> beats{0.0};
    // Runs on for more than a second past the last frame, so the strap covers the recording to its
    // end. The intervals repeat every six beats as 850, 911, 911, 850, 789, 789 ms; whole numbers
    // are written to the text without loss.
    for (int k = 0; beats.back() < seconds + 1; ++k) {
        intervals.push_back(std::round(850.0 + 70.0 * std::sin(k * 2.0 * std::numbers::pi / 6.0)));
        beats.push_back(beats.back() + intervals.back() / 1000.0);
    }
    // Each beat rises from 0 to 1 in 0.12 s and then fades. Both formulas give 1 at 0.12 s, so the
    // curve has no jump there, and what is left of earlier beats adds up.
    const auto volume = [&](double t) {
        double sum = 0.0;
        for (const double beat : beats) {
            const double since = t - beat;
            if (since >= 0 && since < 0.12)
                sum += 0.5 - 0.5 * std::cos(std::numbers::pi * since / 0.12);
            else if (since >= 0.12)
                sum += std::exp(-(since - 0.12) / 0.35);
        }
        return sum;
    };
    std::ostringstream ppg;
    ppg << "time,R,G,B\n";
    for (int ms = 0; ms < seconds * 1000;) {
        const double t = ms / 1000.0;
        const double v = volume(t);
        // More blood lets less light through, so all three channels fall as the volume rises.
        ppg << ms << "," << 230.0 - 2.0 * v << "," << 60.0 - 3.0 * v << "," << 12.0 - 2.0 * v << "\n";
        const bool slow = t > 20.0 && t < 24.0;
        // Steps of 33, 34 and 35 ms take turns, which makes uneven frames without a random source.
        ms += slow ? 100 : 33 + (ms / 33) % 3;
    }
    std::ostringstream rr;
    for (const double interval : intervals)
        rr << interval << " ";
    return {ppg.str(), rr.str()};
}

class WelltoryLayoutTest : public ::testing::Test {
protected:
    // Runs before each test, with a new folder each time, so subjects that one test adds are not
    // seen by the next.
    void SetUp() override
    {
        const auto recording = phoneRecording(45);
        testing::writeFile(folder.path() / "subject_01" / "PPG.csv", recording.ppg);
        testing::writeFile(folder.path() / "subject_01" / "RR.txt", recording.rr);
    }

    TemporaryDirectory folder;
    testing::DefaultDataDirectory usersData;
};

TEST_F(WelltoryLayoutTest, FindsSubjectsByTheirFolderWithTheStrapsBeatsAsReference)
{
    // Pointing at the folder or at one of the subject's files has to find the same single
    // recording.
    for (const auto& path : {folder.path(), folder.path() / "subject_01" / "RR.txt"}) {
        const auto found = findRecordings({path});
        ASSERT_TRUE(found.problems.empty()) << found.problems.front();
        ASSERT_EQ(found.recordings.size(), 1u);
        const auto& recording = found.recordings[0];
        EXPECT_EQ(recording.name, "subject_01");
        EXPECT_EQ(recording.layout, RecordingLayout::Welltory);
        ASSERT_TRUE(recording.timesMs);
        EXPECT_EQ(recording.timesMs->size(), recording.samples->size());
        EXPECT_NEAR(recording.lengthSeconds(), 45.0, 0.2);
        EXPECT_GT(recording.reference.beats.size(), 50u);
        // The rate swings between 60000 / 911 = 65.9 and 60000 / 789 = 76.0 around a mean of 70.6,
        // so 6 covers whichever part of the cycle second 10 falls on.
        EXPECT_NEAR(recording.reference.heartrate[10], 60000.0 / 850.0, 6.0);
    }

    // Three broken subjects, each in its own way: no time column, an interval that is no number,
    // and a time that does not move on. Each gives one problem, in the order of the folders, and
    // the good subject is still found.
    testing::writeFile(folder.path() / "subject_02" / "PPG.csv", "R,G,B\n1,2,3\n");
    testing::writeFile(folder.path() / "subject_02" / "RR.txt", "800 800\n");
    testing::writeFile(folder.path() / "subject_03" / "PPG.csv", "time,R,G,B\n0,1,2,3\n33,1,2,3\n");
    testing::writeFile(folder.path() / "subject_03" / "RR.txt", "800 eight\n");
    testing::writeFile(folder.path() / "subject_04" / "PPG.csv", "time,R,G,B\n0,1,2,3\n0,1,2,3\n");
    testing::writeFile(folder.path() / "subject_04" / "RR.txt", "800\n");
    const auto found = findRecordings({folder.path()});
    EXPECT_EQ(found.recordings.size(), 1u);
    ASSERT_EQ(found.problems.size(), 3u);
    EXPECT_EQ(found.problems[0], (folder.path() / "subject_02" / "PPG.csv").string() +
                                     ": has no time column (expected the header \"time,R,G,B\")");
    EXPECT_NE(found.problems[1].find("RR.txt: interval 2 is \"eight\""), std::string::npos) << found.problems[1];
    EXPECT_NE(found.problems[2].find("line 3 has the time 0 ms"), std::string::npos) << found.problems[2];
}

TEST_F(WelltoryLayoutTest, MeasuresAtTheFramesOwnTimesAgainstTheStrap)
{
    const auto found = findRecordings({folder.path()});
    ASSERT_EQ(found.recordings.size(), 1u);
    // Asking for 1000 valid heart rates is more than this run can give, so the measurement lasts
    // until the time limit and not until a count is reached.
    const auto settings = testing::makeSettings(
        {{"rawDataSize", 256}, {"skipFramesBetweenMeasurements", 5}, {"minimumBpm", 40}, {"TTValidPercent", 40},
         {"TTMaxDistance", 5}, {"neededValidHeartrate", 1000}},
        {{"useNewAlgorithm", true}, {"rawDataSize", 30}, {"framesBeforeBeginning", 0},
         {"skipFramesBetweenMeasurements", 5}, {"neededValidSpo2", 1000}, {"grids", {6, 7, 10, 11}}});
    EvaluationOptions options;
    options.limitSeconds = 40;
    options.runSpo2 = false;
    const auto result = evaluateMeasurement(found.recordings[0], 0, settings, options);
    // The time allowed ends at 40 s; the heart rate finishes with the
    // estimates it has.
    ASSERT_EQ(result.outcome, "finished") << result.problem;
    // The slow stretch leaves a third of its slots empty, so the 600 frames
    // delivered by then reach a second further into the recording than
    // their count says; the reference follows the frames' own times.
    EXPECT_GT(result.heartrate.toSeconds, 40.9);
    EXPECT_LT(result.heartrate.toSeconds, 41.5);
    ASSERT_TRUE(result.hrv);
    EXPECT_GT(result.hrv->referenceIntervals, 35);
    ASSERT_TRUE(result.hrv->sdnn && result.hrv->referenceSdnn && result.hrv->rmssd && result.hrv->referenceRmssd);
    // The six-beat cycle gives an SDNN and an RMSSD of about 50 ms each, as the intervals and
    // their steps both take the values 0 and 61 in the same proportions. The tolerances are thus a
    // tenth of the figure and a little more.
    EXPECT_NEAR(*result.hrv->sdnn, *result.hrv->referenceSdnn, 5.0);
    EXPECT_NEAR(*result.hrv->rmssd, *result.hrv->referenceRmssd, 8.0);
    const auto json = result.toReportJson();
    EXPECT_TRUE(json["hrv"]["reference"]["sdnn"].is_number());
    EXPECT_EQ(RecordingResult::fromJson(result.toJson()).hrv->referenceIntervals, result.hrv->referenceIntervals);
}

TEST(HrvFolds, CostsTheErrorsAndCountsAMissingFigureAsALargeOne)
{
    const auto withHrv = [](std::optional<double> sdnn, std::optional<double> rmssd, std::optional<double> strapSdnn,
                            std::optional<double> strapRmssd) {
        RecordingResult result;
        result.outcome = "stopped";
        result.hrv = EvaluatedHrv{sdnn, rmssd, 40, 1, strapSdnn, strapRmssd, 40, 2.0, 60.0};
        return result;
    };
    // 5 for SDNN plus 4 for RMSSD. A figure is charged as missing only where the strap has one, so
    // the third case costs its 5 alone. Without any strap figure there is no cost at all, which
    // differs from a cost of 0.
    EXPECT_DOUBLE_EQ(*hrvCost(withHrv(50, 30, 45, 34)), 9.0);
    EXPECT_DOUBLE_EQ(*hrvCost(withHrv({}, {}, 45, 34)), 2 * kMissingHrvCost);
    EXPECT_DOUBLE_EQ(*hrvCost(withHrv(50, {}, 45, {})), 5.0);
    EXPECT_FALSE(hrvCost(withHrv(50, 30, {}, {})));
    EXPECT_FALSE(hrvCost(RecordingResult{}));
}

TEST_F(WelltoryLayoutTest, FoldsChooseTheBeatTimerThatMatchesTheStrapAndReportItHeldOut)
{
    for (const char* subject : {"subject_02", "subject_03"}) {
        // All three subjects get the same signal, so each fold sees the same evidence and has to
        // come to the same choice.
        const auto recording = phoneRecording(45);
        testing::writeFile(folder.path() / subject / "PPG.csv", recording.ppg);
        testing::writeFile(folder.path() / subject / "RR.txt", recording.rr);
    }
    const auto found = findRecordings({folder.path()});
    ASSERT_EQ(found.recordings.size(), 3u);
    const auto settings = testing::makeSettings(
        {{"rawDataSize", 256}, {"skipFramesBetweenMeasurements", 5}, {"minimumBpm", 40}, {"TTValidPercent", 40},
         {"TTMaxDistance", 5}, {"neededValidHeartrate", 1000}});
    EvaluationOptions options;
    options.limitSeconds = 40;
    options.runSpo2 = false;
    options.storeInFreshDataDirectory = false;
    processing::BeatTimerSettings silent;
    // Some 47 beats fit into 40 s, far from 1000 intervals, so each figure is missing and costs
    // the full penalty. This candidate stands first in the list, so taking the first one without
    // comparing would fail the test.
    silent.minimumIntervals = 1000; // never gives figures
    const std::vector<BeatTimerCandidate> candidates = {{"silent", silent}, {"default", {}}};
    const auto report = chooseBeatTimerOnFolds(found.recordings, planMeasurements(found.recordings, {}), settings, options,
                                               candidates, 3, 1);
    EXPECT_EQ(report.chosen, (std::vector<std::string>{"default", "default", "default"}));
    EXPECT_EQ(report.chosenOnAll, "default");
    ASSERT_EQ(report.heldOut.size(), 3u);
    // Three recordings in three folds: each is held out once, measured with the timer chosen on
    // the other two.
    EXPECT_EQ(report.heldOutSummary.comparedSdnn, 3);
    ASSERT_TRUE(report.heldOutSummary.sdnnMeanAbsoluteError);
    EXPECT_LT(*report.heldOutSummary.sdnnMeanAbsoluteError, 5.0);
    EXPECT_EQ(report.toJson()["heldOut"]["sdnn"]["compared"], 3);
    // Each fold's own held-out figures: one recording in each.
    ASSERT_EQ(report.heldOutByFold.size(), 3u);
    for (const auto& fold : report.heldOutByFold)
        EXPECT_EQ(fold.comparedSdnn, 1);
    EXPECT_EQ(report.toJson()["heldOutByFold"].size(), 3u);
}

} // namespace
} // namespace lumitra::evaluation
