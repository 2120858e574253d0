#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HealthStoreWriter.h"
#include "platform/health/HealthStore.h"
#include "platform/queue/MainQueue.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/ui/AlertPresenter.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

namespace lumitra {
namespace {

// A machine with health data whose store cannot be opened.
class UnopenableHealthPlatform final : public HealthPlatform {
public:
    bool isHealthDataAvailable() override { return true; }
    std::shared_ptr<HealthStore> createHealthStore() override { return nullptr; }
};

TEST(StoredMeasurementRecorderTest, HealthStoreFailuresAreSaidInOneAlertAndKeptForTheCommandLine)
{
    testing::TemporaryDataDirectory data;
    const auto queue = std::make_shared<VirtualClockQueue>();
    MainQueue::setMain(queue);
    const auto alerts = std::make_shared<testing::RecordingAlertPresenter>();
    setFrontAlertPresenter(alerts);
    HealthStoreWriter::setHealthPlatform(std::make_shared<UnopenableHealthPlatform>());
    HealthStoreWriter::askPermission();

    for (const bool alertOnFailure : {false, true}) {
        SCOPED_TRACE(alertOnFailure ? "app" : "command line");
        alerts->okAlerts.clear();
        StoredMeasurementRecorder recorder(alertOnFailure);
        recorder.writeHeartrateToHealth(72);
        recorder.writeSpo2ToHealth(97);
        recorder.saveHeartrate(72, 97, std::chrono::system_clock::now(), LabelFlags{});
        queue->run();
        EXPECT_EQ(recorder.healthProblems(),
                  "the heart rate was not written to the health store: the health store could not be opened; "
                  "the SpO2 was not written to the health store: the health store could not be opened");
        EXPECT_EQ(recorder.storeProblem(), ""); // the history has the record
        if (!alertOnFailure) {
            EXPECT_TRUE(alerts->okAlerts.empty());
            continue;
        }
        ASSERT_EQ(alerts->okAlerts.size(), 1u);
        EXPECT_EQ(alerts->okAlerts[0].title, "Not saved in the health store");
        EXPECT_EQ(alerts->okAlerts[0].message.rfind("The heart rate was not written", 0), 0u);
        EXPECT_NE(alerts->okAlerts[0].message.find("the SpO2 was not written"), std::string::npos);
    }

    HealthStoreWriter::resetSharedHealthStore();
    HealthStoreWriter::setHealthPlatform(nullptr);
    setFrontAlertPresenter(nullptr);
    MainQueue::setMain(nullptr);
}

} // namespace
} // namespace lumitra
