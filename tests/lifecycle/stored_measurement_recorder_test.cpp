#include "history/HistoryStore.h"
#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HealthStoreWriter.h"
#include "platform/health/HealthStore.h"
#include "platform/queue/VirtualClockQueue.h"
#include "testing/TestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumitra {
namespace {

// A machine with health data whose store cannot be opened.
class UnopenableHealthPlatform final : public HealthPlatform {
public:
    bool isHealthDataAvailable() override { return true; }
    std::shared_ptr<HealthStore> createHealthStore() override { return nullptr; }
};

TEST(StoredMeasurementRecorderTest, HealthStoreFailuresAreToldOnceAndKeptForTheCommandLine)
{
    testing::TestContext context;
    VirtualClockQueue queue;
    context.healthWriter().setHealthPlatform(std::make_shared<UnopenableHealthPlatform>());
    context.healthWriter().askPermission();

    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "app" : "command line");
        std::vector<std::pair<RecordProblem, std::string>> tellings;
        const auto tell = [&](RecordProblem problem, const std::string& details) {
            tellings.emplace_back(problem, details);
        };
        auto recorder = told ? StoredMeasurementRecorder(context.defaults(), context.healthWriter(),
                                                         context.ratingPrompt(), queue, tell)
                             : StoredMeasurementRecorder(context.defaults(), context.healthWriter(),
                                                         context.ratingPrompt());
        recorder.writeHeartrateToHealth(72);
        recorder.writeSpo2ToHealth(97);
        recorder.saveHeartrate(72, 97, std::chrono::system_clock::now(), LabelFlags{}, QualityGrade::Good);
        queue.run();
        const std::string problems =
            "the heart rate was not written to the health store: the health store could not be opened; "
            "the SpO2 was not written to the health store: the health store could not be opened";
        EXPECT_EQ(recorder.healthProblems(), problems);
        EXPECT_EQ(recorder.storeProblem(), ""); // the history has the record, with its grade
        std::string unread;
        const auto stored = HistoryStore(context.defaults()).records(unread);
        ASSERT_TRUE(stored && !stored->empty());
        EXPECT_EQ(stored->back().grade, ResultGrade::Good);
        if (!told) {
            EXPECT_TRUE(tellings.empty());
            continue;
        }
        ASSERT_EQ(tellings.size(), 1u);
        EXPECT_EQ(tellings[0].first, RecordProblem::NotInHealthStore);
        EXPECT_EQ(tellings[0].second, problems);
    }
}

} // namespace
} // namespace lumitra
