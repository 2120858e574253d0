/*
 * Checks what the StoredMeasurementRecorder leaves behind after a measurement: the record in the
 * history, and an account of what could not be written to the health store. Failed health writes
 * must not keep the record out of the history. They are collected in healthProblems() and, if the
 * recorder was given a queue and a callback, also told through them. The second test reads records
 * back from the context's defaults, so it covers the way into storage and out again.
 */
#include "history/HistoryStore.h"
#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HealthStoreWriter.h"
#include "platform/health/HealthStore.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/HistoryRecords.h"
#include "testing/TestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumitra::lifecycle {
namespace {

// A machine with health data whose store cannot be opened.
class UnopenableHealthPlatform final : public platform::health::HealthPlatform {
public:
    // Health data is reported as available so that the failure comes from opening the store, not
    // from a machine that has none.
    bool isHealthDataAvailable() override { return true; }
    std::shared_ptr<platform::health::HealthStore> createHealthStore() override { return nullptr; }
};

TEST(StoredMeasurementRecorderTest, HealthStoreFailuresAreToldOnceAndKeptForTheCommandLine)
{
    testing::TestContext context;
    platform::queue::VirtualClockQueue queue;
    context.healthWriter().setHealthPlatform(std::make_shared<UnopenableHealthPlatform>());
    context.healthWriter().askPermission();

    // Both passes share the context, so the second pass finds the first one's record in the
    // history as well; that is why the grade is read from the last record.
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "app" : "command line");
        std::vector<std::pair<RecordProblem, std::string>> tellings;
        const auto tell = [&](RecordProblem problem, const std::string& details) {
            tellings.emplace_back(problem, details);
        };
        // Without the queue and the callback the recorder can tell nobody, and healthProblems() is
        // the way to learn of the failures.
        auto recorder = told ? StoredMeasurementRecorder(context.defaults(), context.healthWriter(),
                                                         context.ratingPrompt(), queue, tell)
                             : StoredMeasurementRecorder(context.defaults(), context.healthWriter(),
                                                         context.ratingPrompt());
        recorder.writeHeartrateToHealth(72, std::chrono::system_clock::now());
        recorder.writeSpo2ToHealth(97, std::chrono::system_clock::now());
        recorder.saveHeartrate(72, 97, false, std::chrono::system_clock::now(), measurement::LabelFlags{}, processing::QualityGrade::Good, nullptr);
        // The telling goes through the queue, so it has to run before tellings is looked at.
        queue.run();
        const std::string problems =
            "the heart rate was not written to the health store: the health store could not be opened; "
            "the SpO2 was not written to the health store: the health store could not be opened";
        EXPECT_EQ(recorder.healthProblems(), problems);
        EXPECT_EQ(recorder.storeProblem(), ""); // the history has the record, with its grade
        std::string unread;
        const auto stored = history::HistoryStore(context.defaults()).records(unread);
        ASSERT_TRUE(stored && !stored->empty());
        EXPECT_EQ(stored->back().grade, history::ResultGrade::Good);
        if (!told) {
            EXPECT_TRUE(tellings.empty());
            continue;
        }
        // Two writes failed but there is one telling, whose details join both sentences with "; "
        // just as healthProblems() does.
        ASSERT_EQ(tellings.size(), 1u);
        EXPECT_EQ(tellings[0].first, RecordProblem::NotInHealthStore);
        EXPECT_EQ(tellings[0].second, problems);
    }
}

// The record keeps what the measurement handed over; the variability's
// count only with figures, which a beat timer with too few clean
// intervals does not give.
TEST(StoredMeasurementRecorderTest, TheRecordKeepsTheMeasurementsDetail)
{
    testing::TestContext context;
    measurement::SessionDetail given;
    given.frameRate = 29.97;
    given.pulse = {250.5f, 249.25f, 250.0f};
    given.pulseSeconds = 0.2;
    given.beats = {0.05, 0.15};
    given.heartrates = {{8.5, 71.5f}, {9.0, 72.0f}};
    given.variability.sdnn = 40.5;
    given.variability.rmssd = 30.25;
    given.variability.intervals = 24;
    given.variability.status = processing::HrvStatus::Measured;
    // Same detail without sdnn and rmssd but with 7 intervals counted. The 7 is there to be
    // dropped: the record must hold 0, since a count without figures is not kept.
    measurement::SessionDetail withoutFigures = given;
    withoutFigures.variability = {};
    withoutFigures.variability.intervals = 7;

    StoredMeasurementRecorder recorder(context.defaults(), context.healthWriter(), context.ratingPrompt());
    recorder.saveHeartrate(72, 97, false, std::chrono::system_clock::now(), measurement::LabelFlags{}, std::nullopt, &given);
    recorder.saveHeartrate(72, 97, false, std::chrono::system_clock::now(), measurement::LabelFlags{}, std::nullopt, &withoutFigures);
    recorder.saveHeartrate(72, 0, false, std::chrono::system_clock::now(), measurement::LabelFlags{}, std::nullopt, nullptr);
    const auto records = testing::storedRecords(context.defaults());
    // Stops the test if a record is missing, since the checks below index the records in the order
    // they were saved.
    ASSERT_EQ(records.size(), 3u);

    ASSERT_TRUE(records[0].detail);
    const history::MeasurementDetail& kept = *records[0].detail;
    // Compared exactly: 29.97 has no exact binary form, so a detour through float on the way to
    // storage would fail here. The beats, in contrast, are kept as floats, hence the float
    // literals for them.
    EXPECT_EQ(kept.frameRate, 29.97);
    EXPECT_EQ(kept.pulse, given.pulse);
    EXPECT_EQ(kept.pulseSeconds, 0.2);
    EXPECT_EQ(kept.beats, (std::vector<float>{0.05f, 0.15f}));
    EXPECT_EQ(kept.heartrates, (std::vector<history::RatePoint>{{8.5f, 71.5f}, {9.0f, 72.0f}}));
    EXPECT_EQ(kept.sdnn, 40.5);
    EXPECT_EQ(kept.rmssd, 30.25);
    EXPECT_EQ(kept.variabilityIntervals, 24);

    ASSERT_TRUE(records[1].detail);
    EXPECT_FALSE(records[1].detail->sdnn || records[1].detail->rmssd);
    EXPECT_EQ(records[1].detail->variabilityIntervals, 0);
    // A null detail gives a record with no detail at all, not one with empty fields.
    EXPECT_FALSE(records[2].detail);
}

} // namespace
} // namespace lumitra::lifecycle
