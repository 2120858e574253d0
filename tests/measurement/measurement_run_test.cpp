#include "measurement/MeasurementRun.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "testing/MeasurementFakes.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lumitra {
namespace {

TuningSettings runSettings(int neededHeartrates = 5, int neededSpo2 = 5)
{
    return testing::makeSettings({{"rawDataSize", 128},
                                  {"skipFramesBetweenMeasurements", 5},
                                  {"minimumBpm", 40},
                                  {"TTValidPercent", 30},
                                  {"TTMaxDistance", 5},
                                  {"neededValidHeartrate", neededHeartrates}},
                                 {{"useNewAlgorithm", false},
                                  {"rawDataSize", 90},
                                  {"framesBeforeBeginning", 15},
                                  {"skipFramesBetweenMeasurements", 5},
                                  {"neededValidSpo2", neededSpo2},
                                  {"grids", {6, 7, 10, 11}}},
                                 {{"exposureMode", 2}, {"whiteBalanceMode", 2}, {"focusMode", 2}, {"flashMode", 1}});
}

// A 30 Hz trace of a clean 60 bpm pulse: the trace device thins it to 15 Hz.
std::shared_ptr<CaptureDevice> pulseTrace(double seconds)
{
    std::vector<MeanColour> samples;
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        const double wave = std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 30.0);
        samples.push_back({static_cast<float>(250.0 - 0.5 * wave), static_cast<float>(60.0 - 2.0 * wave),
                           static_cast<float>(10.0 - 3.0 * wave)});
    }
    return std::make_shared<TraceCaptureDevice>("pulse", samples, 30.0);
}

TEST(MeasurementRunTest, TraceRunsThroughCountdownToAStoredRecord)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(60);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);

    EXPECT_EQ(report.outcome, MeasurementOutcome::Finished);
    ASSERT_TRUE(report.heartrate.finalValue.has_value());
    EXPECT_NEAR(*report.heartrate.finalValue, 60.0f, 1.5f); // bins are 0.88 bpm apart
    ASSERT_TRUE(report.spo2.finalValue.has_value());
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].heartrate, static_cast<double>(*report.heartrate.finalValue));
    // The camera starts 0.02 s after START and the countdown ends 2 s later,
    // at the instant of frame 30, and timers run before frames: frames 1..29
    // only count, frame 30 is the first stored. Heart-rate estimates start
    // once 128 frames are stored, on counters divisible by 5.
    EXPECT_EQ(report.framesDelivered - report.framesStored, 29);
    ASSERT_FALSE(report.heartrate.accepted.empty());
    EXPECT_GE(report.heartrate.accepted.front().frame, 29 + 128);
    for (const auto& accepted : report.heartrate.accepted)
        EXPECT_EQ(accepted.frame % 5, 0);
    EXPECT_NEAR(report.seconds, 0.02 + static_cast<double>(report.framesDelivered) / 15.0, 1e-5);
}

TEST(MeasurementRunTest, SourceEndingEarlyAndStopAreReported)
{
    const auto settings = runSettings(1000, 1000);
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.source = pulseTrace(20);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    EXPECT_EQ(runMeasurement(options, settings).outcome, MeasurementOutcome::SourceEnded);

    options.source = pulseTrace(20);
    options.stopAfterSeconds = 5.0;
    const auto stopped = runMeasurement(options, settings);
    EXPECT_EQ(stopped.outcome, MeasurementOutcome::Stopped);
    EXPECT_NEAR(stopped.seconds, 5.02, 1e-6);
    EXPECT_TRUE(recorder.records.empty());
}

TEST(MeasurementRunTest, NoCameraIsACameraError)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    MeasurementRunOptions options;
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);
    EXPECT_EQ(report.outcome, MeasurementOutcome::CameraError);
    EXPECT_EQ(report.framesDelivered, 0);
}

TEST(MeasurementRunTest, SyntheticFingertipGivesItsRate)
{
    const auto settings = runSettings();
    testing::FakeRecorder recorder;
    FingertipParameters parameters;
    parameters.heartrateBpm = 84;
    MeasurementRunOptions options;
    options.source = std::make_shared<SyntheticCaptureDevice>(parameters, 60.0);
    options.recorder = &recorder;
    options.deviceModelKey = "iphone6";
    const auto report = runMeasurement(options, settings);
    ASSERT_TRUE(report.heartrate.finalValue.has_value()) << outcomeName(report.outcome);
    EXPECT_NEAR(*report.heartrate.finalValue, 84.0f, 2.0f);
}

} // namespace
} // namespace lumitra
