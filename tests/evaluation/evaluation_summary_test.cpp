/*
 * Builds recording results and side runs by hand with errors small enough to add up in the head,
 * then checks what the summary, JSON, CSV and table code makes of them. Most tests go from a list
 * of results through summarize to its figures, and some carry the same summary on into the report
 * writers. Further down, two single-value runs are joined by combineSides into one measurement,
 * which SweepCost prices for a tuning grid. Missing values matter throughout: a figure with
 * nothing behind it has to stay empty rather than become zero.
 */
#include "evaluation/EvaluationOutput.h"
#include "evaluation/EvaluationSummary.h"
#include "evaluation/SideRun.h"
#include "evaluation/TuningSweep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumitra::evaluation {
namespace {

// Marks both values as asked for, and completed exactly when a final value is given. An empty
// heart rate thus counts as selected but not completed, while an empty reference leaves the value
// completed but with nothing to compare it with.
RecordingResult result(const std::string& name, const std::string& outcome, double seconds,
                       std::optional<double> heartrate, std::optional<double> heartrateReference,
                       std::optional<double> spo2 = std::nullopt, std::optional<double> spo2Reference = std::nullopt)
{
    RecordingResult r;
    r.recording = name;
    r.outcome = outcome;
    r.seconds = seconds;
    // Filled by position: the two flags are what the summary later counts as selected and
    // completed, followed by the final value and its reference. The last two have the same type,
    // so swapping them would compile and turn the sign of each error.
    r.heartrate = {true, heartrate.has_value(), heartrate, heartrateReference};
    r.spo2 = {true, spo2.has_value(), spo2, spo2Reference};
    return r;
}

TEST(EvaluationSummary, ErrorFiguresOverTheValuesWithAReference)
{
    const std::vector<RecordingResult> results = {
        result("a", "finished", 20, 72, 70, 97, 98),  // +2, -1
        result("b", "finished", 30, 60, 66, 99, 96),  // -6, +3
        result("c", "stopped", 60, 80, 81),           // -1, no SpO2
        result("d", "weak-signal", 30, {}, 75, {}, 97),
        result("e", "finished", 40, 90, {}, 95, {}),  // no references: not compared
    };
    // Share completed is 3 of 5. The mean time takes the finished recordings alone, (20 + 30 + 40)
    // / 3 = 30; with the stopped and weak-signal ones it would be 36.
    const auto summary = summarize(results);
    EXPECT_EQ(summary.measurements, 5);
    EXPECT_EQ(summary.finished, 3);
    EXPECT_DOUBLE_EQ(*summary.shareCompleted, 0.6);
    EXPECT_DOUBLE_EQ(*summary.meanSecondsToResult, 30.0);
    EXPECT_EQ(summary.outcomes.at("weak-signal"), 1);

    // The three counts narrow step by step: all five were asked for, "d" has no value, which
    // leaves four, and "e" has no reference, which leaves three. The stopped "c" stays in, because
    // its heart rate was there before the stop.
    EXPECT_EQ(summary.heartrate.selected, 5);
    EXPECT_EQ(summary.heartrate.completed, 4);
    EXPECT_EQ(summary.heartrate.compared, 3);
    // Errors +2, -6 and -1: the mean of their sizes is 9 / 3 = 3, while the signed mean is -5 / 3,
    // so a negative bias means the measurement reads low. Two of the three are no larger than 5.
    EXPECT_DOUBLE_EQ(*summary.heartrate.meanAbsoluteError, 3.0);
    EXPECT_DOUBLE_EQ(*summary.heartrate.rootMeanSquareError, std::sqrt((4.0 + 36.0 + 1.0) / 3.0));
    EXPECT_DOUBLE_EQ(*summary.heartrate.meanError, -5.0 / 3.0);
    EXPECT_DOUBLE_EQ(*summary.heartrate.shareWithin5, 2.0 / 3.0);
    EXPECT_EQ(summary.heartrate.grossErrors, 0);
    // Off by more than 10 is gross; exactly 10 is not.
    const auto gross = summarize({result("f", "finished", 20, 81, 70), result("g", "finished", 20, 60, 70),
                                  result("h", "finished", 20, 59.5, 70)});
    // The errors are +11, -10 and -10.5, so two count, and the size decides whatever the sign.
    EXPECT_EQ(gross.heartrate.grossErrors, 2);

    // SpO2 is compared for "a" and "b" alone, off by -1 and +3: a mean size of 2, both within 5.
    EXPECT_EQ(summary.spo2.compared, 2);
    EXPECT_DOUBLE_EQ(*summary.spo2.meanAbsoluteError, 2.0);
    EXPECT_DOUBLE_EQ(*summary.spo2.shareWithin5, 1.0);
}

TEST(EvaluationSummary, VariabilityErrorsOverTheMeasurementsWithAStrap)
{
    const auto withHrv = [](RecordingResult r, std::optional<double> sdnn, std::optional<double> rmssd,
                            std::optional<double> referenceSdnn, std::optional<double> referenceRmssd, int strapIntervals,
                            std::string grade) {
        // Filled by position with neighbours of the same type, so a new field in the middle of
        // EvaluatedHrv would shift these values without the compiler necessarily objecting. New
        // fields belong at the end, or this line has to change with them.
        r.hrv = EvaluatedHrv{sdnn, rmssd, 50, 2, referenceSdnn, referenceRmssd, strapIntervals, 2.0, 60.0, "", grade};
        return r;
    };
    const std::vector<RecordingResult> results = {
        withHrv(result("a", "finished", 20, 72, 70), 50, 40, 45, 30, 60, "good"),  // +5, +10
        withHrv(result("b", "stopped", 60, 60, 61), 30, 20, 40, 26, 70, "poor"),   // -10, -6
        withHrv(result("c", "stopped", 60, 60, 61), {}, {}, 40, 26, 70, ""),       // too few clean intervals
        withHrv(result("d", "finished", 20, 72, 70), 50, 40, {}, {}, 0, "good"),   // no strap
        result("e", "finished", 20, 72, 70),
    };
    const auto hrv = summarize(results).hrv;
    // Measured counts "a", "b" and "d", which have figures of their own; compared also needs the
    // strap's, which drops "d". SDNN errors of +5 and -10 give a mean size of 7.5 and a bias of
    // -2.5; RMSSD errors of +10 and -6 give 8 and +2.
    EXPECT_EQ(hrv.measured, 3);
    EXPECT_EQ(hrv.comparedSdnn, 2);
    EXPECT_DOUBLE_EQ(*hrv.sdnnMeanAbsoluteError, 7.5);
    EXPECT_DOUBLE_EQ(*hrv.sdnnMeanError, -2.5);
    EXPECT_DOUBLE_EQ(*hrv.rmssdMeanAbsoluteError, 8.0);
    EXPECT_DOUBLE_EQ(*hrv.rmssdMeanError, 2.0);
    const auto json = summarize(results).toJson();
    EXPECT_EQ(json["hrv"]["sdnn"]["mae"], 7.5);
    EXPECT_EQ(json["hrv"]["rmssd"]["compared"], 2);
    // Each grade's own errors; a grade no measurement with a strap has is left out.
    ASSERT_EQ(hrv.byGrade.size(), 2u);
    // "d" is graded good as well, yet good counts one measurement: the grades take in only those
    // that have figures and a strap to hold them against. "c" has a strap but neither figures nor
    // a grade, and adds no entry.
    EXPECT_EQ(hrv.byGrade[0].grade, "good");
    EXPECT_EQ(hrv.byGrade[0].measured, 1);
    EXPECT_DOUBLE_EQ(*hrv.byGrade[0].rmssdMeanAbsoluteError, 10.0);
    EXPECT_EQ(hrv.byGrade[1].grade, "poor");
    EXPECT_DOUBLE_EQ(*hrv.byGrade[1].sdnnMeanError, -10.0);
    EXPECT_EQ(json["hrv"]["byGrade"]["poor"]["rmssd"]["mae"], 6.0);
    EXPECT_FALSE(json["hrv"]["byGrade"].contains("fair"));
    EXPECT_NE(summaryText(summarize(results)).find("SDNN MAE 7.5 ms (2, bias -2.5), RMSSD MAE 8.0 ms (2, bias +2.0)"),
              std::string::npos);
    // The last result has no variability at all, so the text leaves the whole line out instead of
    // writing one with empty figures.
    EXPECT_EQ(summaryText(summarize({results.back()})).find("variability"), std::string::npos);
}

TEST(EvaluationSummary, ErrorsAndMissingReferencesLeaveFiguresEmpty)
{
    RecordingResult broken;
    broken.recording = "x";
    broken.outcome = "error";
    broken.problem = "x: no such file";
    // A recording that could not be evaluated goes to the error count and stays out of the
    // measurements, so the shares are taken over the one stopped measurement.
    const auto summary = summarize({broken, result("a", "stopped", 60, {}, 70)});
    EXPECT_EQ(summary.errors, 1);
    EXPECT_EQ(summary.measurements, 1);
    // Zero of one is a real share and reads 0.0. With no measurements there is nothing to divide
    // by, and the last check of this test expects null for that.
    EXPECT_EQ(*summary.shareCompleted, 0.0);
    EXPECT_FALSE(summary.meanSecondsToResult);
    EXPECT_FALSE(summary.heartrate.meanAbsoluteError);
    const auto json = summary.toJson();
    EXPECT_TRUE(json["meanSeconds"].is_null());
    EXPECT_TRUE(json["heartrate"]["mae"].is_null());
    EXPECT_TRUE(summarize({}).toJson()["completed"].is_null());
}

TEST(EvaluationOutput, JsonHasTheSummaryAndOneEntryPerRecording)
{
    const std::vector<RecordingResult> results = {result("signal_3.npy", "finished", 25.5, 72.0703125, 70, 97, 98),
                                                  result("100001.csv@60s", "stopped", 60, {}, 58)};
    const auto json = evaluationJson(summarize(results), results);
    ASSERT_TRUE(json.contains("summary"));
    // These names are what readers of the report look up, so renaming one breaks them even though
    // the figures stay right.
    for (const char* key : {"measurements", "finished", "completed", "meanSeconds", "outcomes", "heartrate", "spo2"})
        EXPECT_TRUE(json["summary"].contains(key)) << key;
    for (const char* key : {"mae", "rmse", "within5", "bias", "compared", "grossErrors"})
        EXPECT_TRUE(json["summary"]["heartrate"].contains(key)) << key;
    EXPECT_TRUE(json["summary"].contains("hrv"));
    ASSERT_EQ(json["recordings"].size(), 2u);
    const auto& first = json["recordings"][0];
    // The order is compared as well as the names. The expected list is not alphabetical, so the
    // report has to be built with a JSON type that keeps the order of insertion.
    std::vector<std::string> keys;
    for (const auto& [key, _] : first.items())
        keys.push_back(key);
    // Fields are only ever added: the older ones keep their order.
    EXPECT_EQ(keys, (std::vector<std::string>{"recording", "outcome", "seconds", "heartrate", "spo2", "hrv", "quality"}));
    // A field with nothing to say is written as null and not dropped, so each entry can be read
    // with the same keys.
    EXPECT_TRUE(first["heartrate"]["noResult"].is_null());
    EXPECT_TRUE(first["hrv"].is_null());
    EXPECT_EQ(first["recording"], "signal_3.npy");
    // 72.0703125 is 72 + 9/128, which a binary double holds exactly, so plain equality shows that
    // the report does not round the value.
    EXPECT_EQ(first["heartrate"]["final"], 72.0703125);
    EXPECT_EQ(first["heartrate"]["reference"], 70.0);
    EXPECT_EQ(first["spo2"]["final"], 97.0);
    const auto& second = json["recordings"][1];
    EXPECT_TRUE(second["heartrate"]["final"].is_null());
    EXPECT_EQ(second["heartrate"]["reference"], 58.0);
    EXPECT_TRUE(second["spo2"]["final"].is_null());
    EXPECT_TRUE(second["spo2"]["reference"].is_null());
}

TEST(EvaluationOutput, CsvAndTableCarryEveryMeasurement)
{
    // The name holds a comma and quotes, the characters that would split a CSV cell. The cell has
    // to be wrapped in quotes, with each inner quote doubled.
    auto odd = result("a,b \"c\".csv", "finished", 20, 72, 70);
    odd.quality = processing::ResultQuality{processing::QualityGrade::Fair, {}, {}};
    odd.hrv = EvaluatedHrv{48.25, 36.5, 60, 1, 46.0, {}, 61, 2.0, 20.0};
    const std::vector<RecordingResult> results = {odd, result("signal_5.npy", "weak-signal", 30.7, {}, 80)};
    const auto csv = evaluationCsv(results);
    EXPECT_TRUE(csv.starts_with("recording,file,layout,start,outcome,seconds,heartrate_final,"));
    EXPECT_NE(csv.find("\"a,b \"\"c\"\".csv\""), std::string::npos);
    // Empty cells keep their commas: no file, no layout and no final heart rate, yet the reference
    // 80.0000 still lands in its own column. Seconds have three decimals here and heart rates
    // four.
    EXPECT_NE(csv.find("signal_5.npy,,,0,weak-signal,30.700,,80.0000,,"), std::string::npos);
    EXPECT_NE(csv.find(",sdnn,sdnn_reference,rmssd,rmssd_reference,grade,independent,independent_beats,"
                       "heartrate_lagged_reference,spo2_lagged_reference\n"),
              std::string::npos);
    // Read against the end of the header: SDNN and its reference, RMSSD with an empty reference,
    // the grade, then four empty cells for the independent rate, its beats and the two lagged
    // references. A column added to the header needs its cell here too.
    EXPECT_NE(csv.find(",48.25,46.00,36.50,,fair,,,,\n"), std::string::npos) << csv;
    const auto table = evaluationTable(summarize(results), results);
    EXPECT_NE(table.find("signal_5.npy"), std::string::npos);
    EXPECT_NE(table.find("+2.0"), std::string::npos);
    EXPECT_NE(table.find("2 measurements: 1 finished (50%)"), std::string::npos);
    // The weak-signal recording was given no quality, so it is listed under "none" and does not
    // vanish from the count. The errors cover the one fair measurement, 72 against 70.
    EXPECT_NE(table.find("heart rate by grade: fair 1 (MAE 2.00 bpm, median 2.00, within 5 100%, largest 2.0); none 1\n"),
              std::string::npos)
        << table;
}

TEST(EvaluationSummary, HeartRateErrorsByGrade)
{
    const auto graded = [](RecordingResult value, processing::QualityGrade grade) {
        value.quality = processing::ResultQuality{grade, {}, {}};
        return value;
    };
    const std::vector<RecordingResult> results = {
        graded(result("a", "finished", 20, 72, 70), processing::QualityGrade::Good),  // +2
        graded(result("b", "finished", 20, 61, 60), processing::QualityGrade::Good),  // +1
        graded(result("c", "finished", 20, 60, 71), processing::QualityGrade::Poor),  // -11
        graded(result("d", "finished", 20, 72, {}), processing::QualityGrade::Fair),  // no reference
        result("e", "no-pulse", 20, {}, 70),                  // nothing stored
        result("f", "error", 0, {}, {}),                      // not a measurement
    };
    const auto json = summarize(results).toJson()["grades"];
    EXPECT_EQ(json["good"]["measurements"], 2);
    // Two of five: "f" failed with an error and is left out of the divisor, while "e" counts
    // although nothing was stored for it.
    EXPECT_DOUBLE_EQ(json["good"]["share"].get<double>(), 0.4);
    // Sizes 2 and 1 give a mean of 1.5. The largest error is a size as well, so the -11 of the
    // poor one shows as 11.
    EXPECT_DOUBLE_EQ(json["good"]["heartrate"]["mae"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(json["good"]["heartrate"]["largestError"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(json["poor"]["heartrate"]["largestError"].get<double>(), 11.0);
    // A grade can have measurements and still nothing compared. Its count stays 1 while the error
    // figures turn null, which keeps "no reference" apart from "no error".
    EXPECT_EQ(json["fair"]["measurements"], 1);
    EXPECT_EQ(json["fair"]["heartrate"]["compared"], 0);
    EXPECT_TRUE(json["fair"]["heartrate"]["mae"].is_null());
    EXPECT_TRUE(json["fair"]["heartrate"]["medianAbsoluteError"].is_null());
    // This is "e" alone; the failed "f" has no grade either but must not be added here.
    EXPECT_EQ(json["none"]["measurements"], 1);
    // The median and the share within 5 of each grade, beside its MAE.
    EXPECT_DOUBLE_EQ(json["good"]["heartrate"]["medianAbsoluteError"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(json["good"]["heartrate"]["within5"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(json["poor"]["heartrate"]["within5"].get<double>(), 0.0);
}

// One bad reference moves the MAE far and the median and the share within 5
// hardly; both are over the same values as the MAE.
TEST(EvaluationSummary, MedianErrorAndShareWithin5)
{
    // The median is taken over the sizes, sorted. For 1, -2, 40 that is 1, 2, 40 and gives 2,
    // where the mean would be about 14.3. For 5, -5, 5.5, -6 the middle two are 5 and 5.5, which
    // gives 5.25, and two of the four are within 5.
    struct Case {
        const char* name;
        std::vector<double> errors; // final minus reference of each measurement with one
        double median, within5;
    } cases[] = {
        {"one", {-3}, 3, 1},
        {"odd count: the middle", {1, -2, 40}, 2, 2.0 / 3},
        {"even count: the mean of the middle two", {1, -2, 4, 40}, 3, 0.75},
        {"exactly 5 is within", {5, -5, 5.5, -6}, 5.25, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordingResult> results;
        for (const double error : c.errors)
            results.push_back(result("r", "finished", 20, 70 + error, 70));
        // Neither of these two may enter the figures: one lacks a reference, the other a value.
        // The check on the compared count would show it if they did.
        results.push_back(result("no reference", "finished", 20, 90, {}));
        results.push_back(result("no value", "no-pulse", 20, {}, 70));
        const auto summary = summarize(results);
        ASSERT_EQ(summary.heartrate.compared, static_cast<int>(c.errors.size()));
        EXPECT_DOUBLE_EQ(*summary.heartrate.medianAbsoluteError, c.median);
        EXPECT_DOUBLE_EQ(*summary.heartrate.shareWithin5, c.within5);
        EXPECT_DOUBLE_EQ(summary.toJson()["heartrate"]["medianAbsoluteError"].get<double>(), c.median);
    }
    // With no pair to compare there is no middle value to take, so the median has to be null and
    // must not be read from an empty list.
    EXPECT_TRUE(summarize({result("none", "no-pulse", 20, {}, 70)}).toJson()["heartrate"]["medianAbsoluteError"].is_null());
}

TEST(EvaluationSummary, LaggedFiguresBesideThePlainOnes)
{
    // The plain reference is 8 away and the lagged one 1 away, so a figure that took the wrong
    // reference would stand out at once.
    auto first = result("a", "finished", 20, 72, 80, 97, 99);
    first.heartrate.laggedReference = 71;
    first.spo2.laggedReference = 98;
    auto second = result("b", "finished", 20, 60, 58);
    second.heartrate.laggedReference = std::nullopt; // the lagged seconds hold no reading
    std::vector<RecordingResult> results = {first, second};
    // The lag on the recording decides whether its JSON entry has the lagged fields at all. With
    // it set, a recording without a lagged reading writes null. The loop changes the copies in the
    // list; "first" itself stays without a lag and is used again below.
    for (auto& r : results)
        r.referenceLagSeconds = 6;
    auto summary = summarize(results);
    // The lagged figures are a second pass over the same results, and the caller attaches them.
    // summarize does not fill them in by itself, even when a result holds a lagged reference.
    summary.lagged = summarizeLagged(results, {6});
    // The plain figures are untouched by the lag.
    EXPECT_EQ(summary.heartrate.compared, 2);
    // Sizes 8 and 2 against the plain references give 5. Against the lagged ones only the first
    // recording can be compared, at 72 - 71 = 1.
    EXPECT_DOUBLE_EQ(*summary.heartrate.meanAbsoluteError, 5.0);
    EXPECT_EQ(summary.lagged->heartrate.compared, 1);
    EXPECT_DOUBLE_EQ(*summary.lagged->heartrate.meanAbsoluteError, 1.0);
    EXPECT_DOUBLE_EQ(*summary.lagged->spo2.meanAbsoluteError, 1.0);
    const auto json = evaluationJson(summary, results);
    EXPECT_EQ(json["summary"]["lagged"]["seconds"], 6.0);
    EXPECT_EQ(json["summary"]["lagged"]["heartrate"]["mae"], 1.0);
    EXPECT_EQ(json["recordings"][0]["heartrate"]["reference"], 80.0);
    EXPECT_EQ(json["recordings"][0]["heartrate"]["laggedReference"], 71.0);
    EXPECT_TRUE(json["recordings"][1]["heartrate"]["laggedReference"].is_null());
    EXPECT_EQ(json["recordings"][0]["referenceLag"], 6.0);
    // Completed still reads 2 of 2, since a missing lagged reference takes away the comparison and
    // not the measurement.
    EXPECT_NE(summaryText(summary).find("heart rate, reference lagged 6 s: completed 2 of 2; against the reference (1): "
                                        "MAE 1.00 bpm"),
              std::string::npos)
        << summaryText(summary);
    // By fold, each fold's lag.
    summary.lagged = summarizeLagged(results, {6, 5});
    // One lag is written as a plain number and several as a list, so a reader of this field has to
    // accept both.
    EXPECT_EQ(summary.toJson()["lagged"]["seconds"], (nlohmann::ordered_json{6.0, 5.0}));
    // Without a lag nothing of it is written.
    const auto plain = evaluationJson(summarize({first}), {result("a", "finished", 20, 72, 80)});
    EXPECT_FALSE(plain["summary"].contains("lagged"));
    EXPECT_FALSE(plain["recordings"][0]["heartrate"].contains("laggedReference"));
    EXPECT_FALSE(plain["recordings"][0].contains("referenceLag"));
}

// The independent rate is scored on exactly the heart rates shown with a
// reference, and the heart rate shown on those it has a value for.
TEST(EvaluationSummary, TheIndependentRateOnTheMeasurementsShown)
{
    const auto with = [](RecordingResult r, std::optional<double> rate, std::optional<double> beats) {
        // The colour is set only along with a rate. A result with neither rate nor beats still
        // holds the object, which marks that the independent rate was asked for.
        r.independent = EvaluatedIndependent{rate, beats, rate ? "green" : ""};
        return r;
    };
    std::vector<RecordingResult> results = {
        with(result("a", "finished", 20, 72, 70), 75, 70),    // shown +2; independent +5, beats 0
        with(result("b", "finished", 20, 60, 66), 54, {}),    // shown -6; independent -12, no beats
        with(result("c", "finished", 20, 90, 91), {}, {}),    // shown -1; no independent rate
        with(result("d", "no-pulse", 20, {}, 80), 80, 80),    // nothing shown: not scored
        with(result("e", "finished", 20, 72, {}), 72, 72),    // no reference: not scored
        result("f", "finished", 20, 72, 40),                 // the independent rate not asked for
    };
    const auto summary = summarize(results);
    ASSERT_TRUE(summary.independent);
    // Shown counts "a", "b" and "c". "f" has a heart rate and a reference too, but the independent
    // rate was not asked for there, so its error of 32 must not slip in.
    EXPECT_EQ(summary.independent->shown, 3);
    EXPECT_EQ(summary.independent->spectrum.compared, 2);
    // Errors of +5 and -12 give 17 / 2 = 8.5, and the 12 is over 10 and so gross. The heart rate
    // shown is scored on the same two, 2 and 6, which gives 4; taking in the -1 of "c" would give
    // 3 and compare unlike sets.
    EXPECT_DOUBLE_EQ(*summary.independent->spectrum.meanAbsoluteError, 8.5);
    EXPECT_EQ(summary.independent->spectrum.grossErrors, 1);
    EXPECT_EQ(summary.independent->beatCount.compared, 1);
    EXPECT_DOUBLE_EQ(*summary.independent->beatCount.meanAbsoluteError, 0.0);
    EXPECT_EQ(summary.independent->shipped.compared, 2);
    EXPECT_DOUBLE_EQ(*summary.independent->shipped.meanAbsoluteError, 4.0);
    const auto json = evaluationJson(summary, results);
    EXPECT_EQ(json["summary"]["independent"]["spectrum"]["mae"], 8.5);
    EXPECT_EQ(json["summary"]["independent"]["shipped"]["medianAbsoluteError"], 4.0);
    EXPECT_EQ(json["recordings"][0]["independent"]["rate"], 75.0);
    EXPECT_EQ(json["recordings"][0]["independent"]["colour"], "green");
    // Asked for but not found is an object with a null rate; not asked for is no object at all.
    EXPECT_TRUE(json["recordings"][2]["independent"]["rate"].is_null());
    EXPECT_FALSE(json["recordings"][5].contains("independent"));
    // Against the lagged references too.
    results[0].heartrate.laggedReference = 75;
    results[1].heartrate.laggedReference = 54;
    EXPECT_DOUBLE_EQ(*summarizeLagged(results, {5}).independent->spectrum.meanAbsoluteError, 0.0);
    EXPECT_NE(evaluationCsv(results).find(",75.0000,70.0000,75.0000,\n"), std::string::npos) << evaluationCsv(results);
    const auto table = evaluationTable(summary, results);
    EXPECT_NE(table.find("grade   indep  beats\n"), std::string::npos) << table;
    EXPECT_NE(table.find("independent rate (bpm) on the 3 heart rates shown: spectrum MAE 8.50"), std::string::npos)
        << table;
    // Without it, neither.
    EXPECT_FALSE(summarize({results.back()}).independent);
    EXPECT_FALSE(summarize({results.back()}).toJson().contains("independent"));
}

TEST(RecordingResult, SurvivesTheTripBetweenProcesses)
{
    // Sets fields that a plain result leaves empty, among them a text with quotes inside, which
    // has to be escaped to come through.
    auto original = result("signal_3.npy@60s", "finished", 33.25, 70.3125, 71.5, 97.25, 98);
    original.startSecond = 60;
    original.storedRecords = 1;
    original.heartrate.fromSeconds = 12.5;
    original.heartrate.toSeconds = 31.0;
    original.spo2.noResult = "no pulse found (last finger check: \"Hold still\")";
    original.spo2.unmeasurable = true;
    original.hrv = EvaluatedHrv{41.5, 38.25, 17, 1, 40.0, std::nullopt, 16, 15.5, 31.0, "measured", "fair"};
    original.quality = processing::ResultQuality{processing::QualityGrade::Fair, {}, {processing::QualityConcern::Moved, processing::QualityConcern::WeakPulse}};
    original.quality->evidence.beats = 21;
    original.quality->evidence.perfusion = 0.25;
    original.quality->evidence.movements = 1;
    // Goes through real text and not just a JSON value, as it would between two processes. The two
    // JSON forms are then compared, so a new field is covered here once toJson writes it and this
    // test sets it.
    const auto copy = RecordingResult::fromJson(nlohmann::json::parse(original.toJson().dump()));
    EXPECT_EQ(copy.toJson(), original.toJson());
    EXPECT_FALSE(copy.independent);
    // Added only after the first trip, so that both cases are covered: absent stays absent, and a
    // present one brings back its empty beat rate as empty and not as 0.
    original.independent = EvaluatedIndependent{71.25, std::nullopt, "red"};
    const auto withIndependent = RecordingResult::fromJson(nlohmann::json::parse(original.toJson().dump()));
    ASSERT_TRUE(withIndependent.independent);
    EXPECT_EQ(withIndependent.independent->rate, 71.25);
    EXPECT_EQ(withIndependent.independent->beatRate, std::nullopt);
    EXPECT_EQ(withIndependent.independent->colour, "red");
}

// The value and the reference are left out for runs that ended without a result, which keeps the
// case tables below short.
SideRun side(SideRun::End end, float seconds, std::optional<float> value = {}, std::optional<float> reference = {})
{
    return {end, seconds, value, reference};
}

TEST(SideRun, SurvivesTheTripBetweenProcesses)
{
    // A new way to end has to be added to this list by hand; the loop cannot find it by itself.
    for (const auto end : {SideRun::End::Finished, SideRun::End::WeakSignal, SideRun::End::Other,
                           SideRun::End::NoPulse, SideRun::End::Unmeasurable}) {
        const auto copy = SideRun::fromJson(nlohmann::json::parse(side(end, 12.5f, 97.0f).toJson().dump()));
        EXPECT_EQ(copy.end, end);
        EXPECT_EQ(copy.finalValue, 97.0f);
    }
}

TEST(CombineSides, FollowsHowTheMeasurementEnds)
{
    using End = SideRun::End;
    // The earliest stop ends both sides, and a side's value shows only if it was complete by then.
    // A heart rate at 20 s survives a weak-signal stop at 25 s, one at 25 s does too, and one at
    // 30 s does not. Light without SpO2 is no stop: the heart rate alone finishes the measurement
    // at its own 20 s, not at 60.
    struct Case {
        const char* name;
        SideRun heartrate, spo2;
        bool finished, weak, heartrateShown, spo2Shown;
        double seconds;
    } cases[] = {
        {"both complete", side(End::Finished, 20, 70), side(End::Finished, 30, 97), true, false, true, true, 30},
        {"SpO2 never completes", side(End::Finished, 20, 70), side(End::Other, 60), false, false, true, false, 60},
        {"weak-signal stop after the heart rate", side(End::Finished, 20, 70), side(End::WeakSignal, 25), false, true,
         true, false, 25},
        {"weak-signal stop on the same frame", side(End::Finished, 25, 70), side(End::WeakSignal, 25), false, true,
         true, false, 25},
        {"weak-signal stop before the heart rate", side(End::Finished, 30, 70), side(End::WeakSignal, 25), false, true,
         false, false, 25},
        {"heart rate never completes", side(End::Other, 60), side(End::Finished, 20, 97), false, false, false, true, 60},
        {"no pulse after the SpO2", side(End::NoPulse, 42), side(End::Finished, 20, 97), false, false, false, true, 42},
        {"no pulse before the SpO2", side(End::NoPulse, 42), side(End::Finished, 50, 97), false, false, false, false,
         42},
        {"weak-signal stop before no pulse", side(End::NoPulse, 42), side(End::WeakSignal, 30), false, true, false,
         false, 30},
        {"light without SpO2: the heart rate alone", side(End::Finished, 20, 70), side(End::Unmeasurable, 60), true,
         false, true, false, 20},
        {"light without SpO2 and no heart rate", side(End::Other, 60), side(End::Unmeasurable, 60), false, false,
         false, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a wait, so an SpO2 side that never completes keeps the measurement going
        // to its end at 60 s and leaves it unfinished, although the heart rate was there at 20 s.
        const auto combined = combineSides(c.heartrate, c.spo2);
        EXPECT_EQ(combined.finished, c.finished);
        EXPECT_EQ(combined.weakSignal, c.weak);
        EXPECT_EQ(combined.heartrate.has_value(), c.heartrateShown);
        EXPECT_EQ(combined.spo2.has_value(), c.spo2Shown);
        EXPECT_DOUBLE_EQ(combined.seconds, c.seconds);
    }
}

// The SpO2 row's wait after the heart rate: an SpO2 side not complete by
// then gives the heart rate alone, unless STOP or the weak-signal stop came first.
TEST(CombineSides, Spo2WaitsOnlySoLongAfterTheHeartRate)
{
    using End = SideRun::End;
    // With a heart rate at 30 s and a wait of 15 s the measurement closes at 45 s. SpO2 at 40 s is
    // in time and at 50 s too late; a weak-signal stop at 40 s counts, and one at 50 s comes after
    // the end. A heart rate at 50 s would wait until 65 s, so the stop at 60 s wins.
    struct Case {
        const char* name;
        SideRun heartrate, spo2;
        bool finished, weak, spo2Shown;
        double seconds;
    } cases[] = {
        {"SpO2 in time", side(End::Finished, 30, 70), side(End::Finished, 40, 97), true, false, true, 40},
        {"SpO2 too late", side(End::Finished, 30, 70), side(End::Finished, 50, 97), true, false, false, 45},
        {"SpO2 never", side(End::Finished, 30, 70), side(End::Other, 60), true, false, false, 45},
        {"STOP before the wait ends", side(End::Finished, 50, 70), side(End::Other, 60), false, false, false, 60},
        {"weak-signal stop first", side(End::Finished, 30, 70), side(End::WeakSignal, 40), false, true, false, 40},
        {"weak-signal stop later", side(End::Finished, 30, 70), side(End::WeakSignal, 50), true, false, false, 45},
        {"no heart rate", side(End::Other, 60), side(End::Other, 60), false, false, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto combined = combineSides(c.heartrate, c.spo2, 15.0);
        EXPECT_EQ(combined.finished, c.finished);
        EXPECT_EQ(combined.weakSignal, c.weak);
        EXPECT_EQ(combined.heartrate.has_value(), c.heartrate.done()); // each before any stop
        EXPECT_EQ(combined.spo2.has_value(), c.spo2Shown);
        EXPECT_DOUBLE_EQ(combined.seconds, c.seconds);
    }
}

TEST(SweepCost, PricesErrorsMissingValuesAndUnfinishedMeasurements)
{
    const SweepCost cost;
    // By position: finished, weak signal, seconds, then heart rate and SpO2, each followed by its
    // reference. An SpO2 error weighs half a heart-rate error, so 2 bpm and 2 points cost 2 + 1 =
    // 3.
    CombinedMeasurement finished{true, false, 30, 72.0f, 70.0f, 96.0f, 98.0f};
    EXPECT_DOUBLE_EQ(cost.of(finished), 2.0 + 0.5 * 2.0);
    CombinedMeasurement onlyHeartrate{false, false, 60, 69.0f, 70.0f, {}, 98.0f};
    // The penalties add up, and being unfinished is charged apart from the missing value. The 60
    // seconds cost nothing by themselves.
    EXPECT_DOUBLE_EQ(cost.of(onlyHeartrate), 1.0 + cost.unfinished + cost.missingSpo2);
    CombinedMeasurement storedWithoutSpo2{true, false, 45, 69.0f, 70.0f, {}, 98.0f};
    EXPECT_DOUBLE_EQ(cost.of(storedWithoutSpo2), 1.0 + cost.missingSpo2);
    // A missing SpO2 is charged only where a reference shows there was one to find; without it the
    // cost is the heart-rate error of 1 alone.
    CombinedMeasurement withoutSpo2Reference{true, false, 45, 69.0f, 70.0f, {}, {}};
    EXPECT_DOUBLE_EQ(cost.of(withoutSpo2Reference), 1.0);
    CombinedMeasurement nothing{false, true, 30, {}, 70.0f, {}, 98.0f};
    EXPECT_DOUBLE_EQ(cost.of(nothing), cost.missingHeartrate + cost.unfinished + cost.missingSpo2);
    CombinedMeasurement halfRate{true, false, 30, 45.0f, 90.0f, {}, {}};
    // Half the true rate costs its full error of 45 and the gross penalty on top.
    EXPECT_DOUBLE_EQ(cost.of(halfRate), 45.0 + cost.grossHeartrate);
}

TEST(TuningGrid, CombinesEveryValueAndRefusesUnknownKeys)
{
    std::string error;
    const auto grid = TuningGrid::fromJson(
        nlohmann::json::parse(R"({"heartrate": {"rawDataSize": [128, 256], "TTValidPercent": [30, 40, 50]},
                                  "spo2": {"grids": [[6, 7, 10, 11], [1, 16]]}})"),
        error);
    ASSERT_TRUE(grid) << error;
    const auto heartrate = TuningGrid::combinations(grid->heartrate);
    // Two sizes times three percentages make six, and the last combination holds the last value of
    // both lists, so the order is fixed as well as the number.
    ASSERT_EQ(heartrate.size(), 6u);
    EXPECT_EQ(heartrate[5], nlohmann::json::parse(R"({"rawDataSize": 256, "TTValidPercent": 50})"));
    // Each inner list is one value of "grids". It must be passed on whole and not be spread into
    // its numbers.
    EXPECT_EQ(TuningGrid::combinations(grid->spo2)[1]["grids"], nlohmann::json::parse("[1, 16]"));

    // 1000 x 1000 combinations: refused before any is made
    nlohmann::json thousand = nlohmann::json::array();
    // The values also lie partly outside what a setting may take; the expected message shows that
    // the number of combinations is what gets reported.
    for (int i = 0; i < 1000; ++i)
        thousand.push_back(i);
    const std::pair<std::string, std::string> bad[] = {
        {R"([1, 2])", "the grid must be a JSON object"},
        {R"({"heartrate": {"colour": [1]}})", "\"heartrate\": the sweep does not tune \"colour\""},
        {R"({"spo2": {"useTrend": []}})", "\"spo2\": \"useTrend\" needs a non-empty list of values"},
        {R"({"camera": {}})", "unknown section \"camera\""},
        {R"({"heartrate": {"rawDataSize": [256, "wide"]}})",
         "\"heartrate\": \"rawDataSize\" must be a whole number from 1 to 1024 (not \"wide\")"},
        {R"({"spo2": {"iPhoneModel": ["iphone4"]}})", "\"spo2\": the sweep does not tune \"iPhoneModel\""},
        {nlohmann::json{{"heartrate", {{"rawDataSize", thousand}, {"minimumBpm", thousand}}}}.dump(),
         "\"heartrate\": more than 100000 combinations of values"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(TuningGrid::fromJson(nlohmann::json::parse(text), error));
        // Only the start of the message is compared, so it may go on with further help after that.
        // The same string is reused for each case and has to be overwritten each time.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    // An empty list would leave no combination to try, the same rule that the grids read from JSON
    // are held to above.
    for (const auto& [key, values] : TuningGrid::builtIn().heartrate)
        EXPECT_FALSE(values.empty()) << key;
}

} // namespace
} // namespace lumitra::evaluation
