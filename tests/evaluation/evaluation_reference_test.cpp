/*
 * Checks how a measured span is given a reference value, and how reference tables are read. The
 * first tests build readings by hand, one a second, and take the median of the seconds a span
 * overlaps; the lag tests then move that span later and choose the lag per fold. The parser tests
 * feed CSV text and .npy bytes from strings, so they need no files on disk. A refused input gives
 * an empty result and a message in the error string that starts with the file name.
 */
#include "evaluation/GroundTruthCsv.h"
#include "evaluation/ReferenceLag.h"
#include "platform/media/NpyMatrix.h"
#include "evaluation/ReferenceSeries.h"
#include "testing/EvaluationFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumitra::evaluation {
namespace {

// Stands for a second without a reading. NaN is unequal even to itself, so the tests look for it
// with std::isnan rather than by comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ReferenceMedian, CoversTheSecondsThatOverlapTheSpan)
{
    // The index is the second: the reading at s covers s up to, but not including, s + 1. Values
    // rise by one each second, so taking a second too many or too few changes the median.
    const std::vector<double> readings = {60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    struct Case {
        double from, to;
        std::optional<double> expected;
    } cases[] = {
        {0.0, 3.0, 61.0},           // seconds 0, 1, 2
        {0.5, 3.0, 61.0},           // second 0 still overlaps
        {2.2, 4.1, 63.0},           // seconds 2, 3, 4
        {2.0, 4.0, 62.5},           // seconds 2, 3: an even count takes the middle two
        {8.5, 30.0, 68.5},          // beyond the last reading: seconds 8, 9
        {-3.0, 1.0, 60.0},          // before the start
        {12.0, 20.0, std::nullopt}, // no second with a reading
        {4.0, 4.0, std::nullopt},   // an empty span
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Exact comparison works here because each expected median is a whole or a half number,
        // which a double holds exactly.
        EXPECT_EQ(referenceMedian(readings, c.from, c.to), c.expected);
    }
}

TEST(ReferenceMedian, SkipsSecondsWithoutAReading)
{
    const std::vector<double> readings = {kNaN, 0, 70, -1, 90, kNaN, 80};
    // Only 70, 90 and 80 count as readings. Sorted, their middle is 80; taking the middle one in
    // time order would give 90.
    EXPECT_EQ(referenceMedian(readings, 0, 7), 80.0);
    EXPECT_EQ(referenceMedian(readings, 0, 2), std::nullopt);
    // The cut is by second, not by valid reading: seconds 4, 5 and 6 remain, with the NaN of
    // second 5 in its place, so an index still counts seconds from the new start.
    const auto later = readingsFrom(readings, 4);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0], 90.0);
    // A start beyond the 7 readings must give an empty list, not an access past the end.
    EXPECT_TRUE(readingsFrom(readings, 10).empty());
}

// A reference that steps from 60 to 90 at second 10 of the recording.
EvaluationRecording steppedRecording(double stepSecond = 10)
{
    EvaluationRecording recording;
    recording.name = "stepped";
    for (int second = 0; second < 40; ++second) {
        // Both sides step at the same second, so one span tests the two together: 60 and 99 before
        // it, 90 and 95 from it on.
        recording.reference.heartrate.push_back(second < stepSecond ? 60 : 90);
        recording.reference.spo2.push_back(second < stepSecond ? 99 : 95);
    }
    return recording;
}

// A finished result that covers the given span, in seconds from the start of the measurement, not
// of the recording.
RecordingResult measuredOver(double from, double to, std::optional<double> heartrate = std::nullopt)
{
    RecordingResult result;
    result.outcome = "finished";
    // The last value is the plain reference. It is left empty so that a test can tell whether
    // applying a lag writes to it.
    result.heartrate = {true, true, heartrate, std::nullopt};
    result.heartrate.fromSeconds = from;
    result.heartrate.toSeconds = to;
    // The copy gives SpO2 the same span and flags; it also carries over the heart rate as its
    // shown value, which the lag tests do not look at.
    result.spo2 = result.heartrate;
    return result;
}

TEST(ReferenceLag, MovesTheReferenceSecondsLater)
{
    const std::vector<EvaluationRecording> recordings = {steppedRecording()};
    struct Case {
        const char* name;
        int startSecond;
        double from, to, lag;
        std::optional<double> heartrate, spo2;
    } cases[] = {
        {"no lag: seconds 5-9", 0, 5, 10, 0, 60, 99},
        {"4 s later: seconds 9-13, mostly after the step", 0, 5, 10, 4, 90, 95},
        {"2 s later: seconds 7-11, 3 before and 2 after", 0, 5, 10, 2, 60, 99},
        {"a measurement started 8 s in: its seconds 0-1 are 8-9, lagged 10-11", 8, 0, 2, 2, 90, 95},
        {"an earlier reference before the start clips at it", 0, 1, 3, -2, 60, 99},
        {"past the end of the readings", 0, 30, 35, 10, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordingResult> results = {measuredOver(c.from, c.to)};
        // The seconds read are start + from + lag up to start + to + lag. With 0, 5 to 10 and a
        // lag of 4 that is 9 to 14: one reading of 60 and four of 90, so the median is 90.
        applyReferenceLag(recordings, {{0, c.startSecond}}, results, [&](std::size_t) { return c.lag; });
        EXPECT_EQ(results[0].heartrate.laggedReference, c.heartrate);
        EXPECT_EQ(results[0].spo2.laggedReference, c.spo2);
        EXPECT_EQ(results[0].referenceLagSeconds, c.lag);
        EXPECT_EQ(results[0].heartrate.reference, std::nullopt); // the plain reference stays as it was
    }
    // A side that was not measured has no reference, lagged or not.
    std::vector<RecordingResult> results = {measuredOver(5, 10)};
    // With a lag of 4 the span would give 95, as in the second case above, so only the cleared
    // flag can keep the lagged reference empty.
    results[0].spo2.selected = false;
    applyReferenceLag(recordings, {{0, 0}}, results, [](std::size_t) { return 4.0; });
    EXPECT_EQ(results[0].spo2.laggedReference, std::nullopt);
}

TEST(ReferenceLag, ChoosesEachFoldsLagOnTheOtherFolds)
{
    // Five recordings whose camera sees a step at 10 s that the reference
    // shows 3 s later (fold 4's 6 s later); each measures 8-12 s and shows
    // the camera's 90.
    std::vector<EvaluationRecording> recordings;
    std::vector<PlannedMeasurement> plan;
    std::vector<RecordingResult> results;
    for (std::size_t r = 0; r < 5; ++r) {
        recordings.push_back(steppedRecording(r == 4 ? 16 : 13));
        plan.push_back({r, 0});
        // Unlagged, the span reads seconds 10 and 11, where the reference is still 60 and so 30
        // off the shown 90. A lag of 3 reads 13 and 14, past the step; recording 4 needs 6 to
        // reach 16 and 17.
        results.push_back(measuredOver(10, 12, 90));
    }
    // Five folds over five recordings put one recording in each, so the lag at index r of byFold
    // is chosen without recording r.
    const auto choice = chooseReferenceLag(recordings, plan, results, SubjectFolds(5, recordings.size()),
                                           defaultLagCandidates());
    // Without recording 4, 3 s is the smallest lag that fits every one; with
    // it in the other folds only 6 s and more fit them all, and the smallest
    // wins the tie.
    EXPECT_EQ(choice.byFold, (std::vector<double>{6, 6, 6, 6, 3}));
    // Recording 4 is among all the recordings, so the lag chosen on all of them has to satisfy it
    // too.
    EXPECT_EQ(choice.onAll, 6.0);
}

TEST(ReferenceSeries, KnowsWhichSideHasReadings)
{
    // A list that is not empty can still hold no readings: NaN and 0 both count as missing.
    ReferenceSeries series{{kNaN, 0}, {97}, {}};
    EXPECT_FALSE(series.hasHeartrate());
    EXPECT_TRUE(series.hasSpo2());
}

// The SpO2 column comes first, then the pulse. The inputs below also have "SpO2 1" and "Pulse 1"
// with other values, so matching the wrong column shows up as 97 or 60.
const ReferenceColumns kUwColumns{"SpO2 2", "Pulse 2"};

TEST(GroundTruthCsv, ReadsNamedColumnsPastAByteOrderMarkAndAnEmptyFirstName)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBFTime,SpO2 1,SpO2 2,Pulse 1,Pulse 2\n 09:25:01,97,98,60,61\n 09:25:02,97,,60,\n"},
        {"empty first name", ",SpO2 1,SpO2 2,Pulse 1,Pulse 2\r\n 13:11:55,97,98,60,61\r\n 13:11:56,97,,60,\r\n"},
        {"quoted cells", "\"Time\",\"SpO2 2\",\"Pulse 2\"\n\"09:25:01\",\"98\",\"61\"\n\"09:25:02\",\"\",\"\"\n"},
        {"commas and quotes inside quotes", "\"Time, local\",SpO2 2,Pulse 2\n\"09:25, \"\"01\"\"\", \" 98 \" ,6\"1\"\n\"a,b\",,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // In the last case the doubled quotes stay inside the time cell, " 98 " is trimmed to 98,
        // and 6"1" reads as 61, quotes dropped in mid-cell too. Each second row has blank cells,
        // which become NaN.
        const auto series = parseGroundTruthCsv(c.text, "gt.csv", kUwColumns, true, error);
        ASSERT_TRUE(series) << error;
        ASSERT_EQ(series->spo2.size(), 2u);
        EXPECT_EQ(series->spo2[0], 98.0);
        EXPECT_TRUE(std::isnan(series->spo2[1]));
        EXPECT_EQ(series->heartrate[0], 61.0);
        EXPECT_TRUE(std::isnan(series->heartrate[1]));
    }
}

TEST(GroundTruthCsv, RowsWithoutTheColumnsAreNoReadings)
{
    std::string error;
    // The "Collection Halted" row has one cell and no columns to read, yet it keeps its place as a
    // second without a reading. The blank line at the end adds nothing, hence two entries.
    const auto series = parseGroundTruthCsv("Time,SpO2 2,Pulse 2\n1,98,61\nCollection Halted\n\n", "gt.csv", kUwColumns, true,
                                            error);
    ASSERT_TRUE(series) << error;
    ASSERT_EQ(series->heartrate.size(), 2u);
    EXPECT_TRUE(std::isnan(series->heartrate[1]));
}

TEST(GroundTruthCsv, OneColumnIsEnoughWhenBothAreNotRequired)
{
    std::string error;
    const auto series = parseGroundTruthCsv("Pulse\n72\n73\n", "own.reference.csv", {"SpO2", "Pulse"}, false, error);
    ASSERT_TRUE(series) << error;
    EXPECT_EQ(series->heartrate, (std::vector<double>{72, 73}));
    // A column that is absent leaves its side empty instead of filling it with one NaN per row.
    EXPECT_TRUE(series->spo2.empty());
}

TEST(GroundTruthCsv, RefusesMissingColumnsAndTextNamingFileLineAndColumn)
{
    struct Case {
        std::string text;
        bool bothRequired;
        std::string message;
    } cases[] = {
        {"", true, "gt.csv: empty file"},
        {"Time,SpO2 1,Pulse 2\n1,2,3\n", true, "gt.csv: has no column \"SpO2 2\" (see --reference)"},
        {"Time,SpO2 1\n1,2\n", false, "gt.csv: has no column \"SpO2 2\" and \"Pulse 2\""},
        {"SpO2 2,Pulse 2\n98,61\n98,abc\n", true, "gt.csv: line 3, column \"Pulse 2\" holds \"abc\", not a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseGroundTruthCsv(c.text, "gt.csv", kUwColumns, c.bothRequired, error));
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }
}

TEST(NpyMatrix, ReadsTablesInEitherOrder)
{
    std::string error;
    // Stored row by row, the values form the rows 70, 97 and 71, 98, so row 1, column 0 is the
    // third value.
    const auto rowMajor = platform::media::parseNpyMatrix(testing::npyBytes("(2, 2)", {70, 97, 71, 98}), "label.npy", error);
    ASSERT_TRUE(rowMajor) << error;
    EXPECT_EQ(rowMajor->rows, 2u);
    EXPECT_EQ(rowMajor->at(1, 0), 71.0);
    // The same table stored column by column. The flag goes into the header, and ignoring it would
    // put 97 at row 1, column 0.
    const auto columnMajor = platform::media::parseNpyMatrix(testing::npyBytes("(2, 2)", {70, 71, 97, 98}, true), "label.npy", error);
    ASSERT_TRUE(columnMajor) << error;
    EXPECT_EQ(columnMajor->at(1, 0), 71.0);
    EXPECT_EQ(columnMajor->at(0, 1), 97.0);
}

TEST(NpyMatrix, RefusesOtherFilesNamingTheProblem)
{
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"R,G,B\n1,2,3\n", "label.npy: not a NumPy .npy file"},
        {testing::npyBytes("(2, 2)", {1, 2, 3, 4}, false, "<i8"), "label.npy: holds <i8 values"},
        {testing::npyBytes("(4,)", {1, 2, 3, 4}), "label.npy: has the shape (4,)"},
        {testing::npyBytes("(3, 2)", {1, 2, 3, 4}), "label.npy: holds 4 values, its header promises 6"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The last case has a valid header but too few values: 3 x 2 promises 6 and only 4 follow,
        // so the size has to be checked before the table is read.
        EXPECT_FALSE(platform::media::parseNpyMatrix(c.bytes, "label.npy", error));
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }
}

} // namespace
} // namespace lumitra::evaluation
