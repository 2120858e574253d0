// The shipped tuning settings on the evaluation data sets, when they are
// beside the repository (../shared/data) or named by LUMITRA_EVALUATION_DATA;
// skipped otherwise. The bounds are the figures in docs/accuracy.md.
#include "evaluation/BatchEvaluation.h"
#include "evaluation/EvaluationSummary.h"
#include "evaluation/RecordingFinder.h"
#include "platform/foundation/Resources.h"
#include "tuning/TuningSettings.h"
#include "tuning/TuningFields.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lumitra::evaluation {
namespace {

// The environment variable wins when it is set and not empty; an empty value counts as unset.
// Otherwise the path climbs two levels from the test sources: /work/repo/tests gives
// /work/shared/data.
std::filesystem::path dataSets()
{
    if (const char* given = std::getenv("LUMITRA_EVALUATION_DATA"); given && *given)
        return given;
    return std::filesystem::path(LUMITRA_TEST_SOURCE_DIR).parent_path().parent_path() / "shared" / "data";
}

// Runs the whole chain for one data set: find the recordings, load the shipped settings, plan the
// measurements, evaluate and summarize. A problem in the finder fails the calling test but does
// not stop it. Both settings files must hold an "iphone6" row, as the lookups are dereferenced
// directly.
EvaluationSummary evaluateShipped(const std::filesystem::path& folder, int everySeconds)
{
    const auto found = findRecordings({folder});
    EXPECT_TRUE(found.problems.empty());
    tuning::TuningSettings settings;
    settings.setHeartrate(tuning::heartrateTuningFrom(*tuning::selectSettingsRow(
        *platform::foundation::Resources::readFile(platform::foundation::Resources::path("HeartrateSettings", "json")), "iphone6")));
    settings.setSpo2(tuning::spo2TuningFrom(*tuning::selectSettingsRow(
        *platform::foundation::Resources::readFile(platform::foundation::Resources::path("Spo2Settings", "json")), "iphone6")));
    const auto plan = planMeasurements(found.recordings, {everySeconds, 60.0});
    EvaluationOptions options;
    options.storeInFreshDataDirectory = false;
    return summarize(evaluatePlan(found.recordings, plan, settings, options, 4));
}

TEST(EvaluationDataSets, ShippedSettingsOnMths)
{
    const auto folder = dataSets() / "mths";
    // An absent data set skips the test instead of failing it, so the suite also runs on machines
    // without the recordings.
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no MTHS data set at " << folder;
    const auto summary = evaluateShipped(folder, 0);
    // An exact count, so a recording lost by the finder or the plan shows here instead of quietly
    // changing the averages.
    EXPECT_EQ(summary.measurements, 31);
    EXPECT_GE(summary.finished, 25);
    EXPECT_EQ(summary.finished, summary.heartrate.completed); // SpO2 never keeps a heart rate from being stored
    // With the equality above, this makes 27 the floor for finished measurements too.
    EXPECT_GE(summary.heartrate.completed, 27);
    // The accuracy bounds are one-sided: a better result passes, and only a worse one fails.
    EXPECT_LE(*summary.heartrate.meanAbsoluteError, 2.11);
    EXPECT_LE(summary.heartrate.grossErrors, 1);
    EXPECT_GE(summary.spo2.compared, 25);
    EXPECT_LE(*summary.spo2.meanAbsoluteError, 1.6);
    EXPECT_EQ(summary.spo2.grossErrors, 0);
}

TEST(EvaluationDataSets, ShippedSettingsOnUwWindows)
{
    const auto folder = dataSets() / "uw-oximetry";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no UW oximetry data set at " << folder;
    // The counts of 97 below hold for this interval; the other two data sets are run with 0.
    const auto summary = evaluateShipped(folder, 60);
    EXPECT_EQ(summary.measurements, 97);
    EXPECT_EQ(summary.heartrate.completed, 97);
    EXPECT_LE(*summary.heartrate.meanAbsoluteError, 1.5);
    EXPECT_EQ(summary.heartrate.grossErrors, 0);
    EXPECT_EQ(summary.spo2.compared, 97);
    // Much wider than the 1.6 for MTHS, and no limit is set here on gross SpO2 errors.
    EXPECT_LE(*summary.spo2.meanAbsoluteError, 7.6);
}

TEST(EvaluationDataSets, ShippedSettingsAndBeatTimerOnWelltory)
{
    const auto folder = dataSets() / "welltory";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no Welltory data set at " << folder;
    const auto summary = evaluateShipped(folder, 0);
    EXPECT_EQ(summary.measurements, 11);
    EXPECT_EQ(summary.heartrate.compared, 11);
    EXPECT_EQ(summary.finished, 11); // where the light gives no SpO2, stored with the heart rate alone
    EXPECT_LE(*summary.heartrate.meanAbsoluteError, 1.25);
    EXPECT_EQ(summary.heartrate.grossErrors, 0);
    EXPECT_EQ(summary.hrv.measured, 11);
    // Variability has to be measured in each of the 11, but 8 with a comparable SDNN are enough.
    EXPECT_GE(summary.hrv.comparedSdnn, 8);
    EXPECT_LE(*summary.hrv.sdnnMeanAbsoluteError, 6.5);
    EXPECT_LE(*summary.hrv.rmssdMeanAbsoluteError, 7.5);
}

} // namespace
} // namespace lumitra::evaluation
