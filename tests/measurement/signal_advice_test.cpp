#include "measurement/MeasurementRun.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "testing/LensRecordings.h"
#include "testing/MeasurementFakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumitra::measurement {
namespace {

using testing::LensScene;

struct AdviceRun {
    MeasurementReport report;
    std::vector<std::pair<double, processing::PulseCheck>> advice; // clock seconds, check
    std::optional<measurement_event::MeasurementEnded> ended;
    testing::FakeRecorder recorder;
};

void run(const std::vector<testing::LensSegment>& segments, AdviceRun& result, double noise = 0.3)
{
    MeasurementRunOptions options;
    options.source = std::make_shared<platform::camera::TraceCaptureDevice>("lens", testing::lensRecording(segments, 72.0, noise));
    options.recorder = &result.recorder;
    options.deviceModelKey = "iphone6";
    options.onEvent = [&](double seconds, const MeasurementEvent& event) {
        if (const auto* advice = std::get_if<measurement_event::SignalAdvice>(&event))
            result.advice.emplace_back(seconds, advice->check);
        if (const auto* ended = std::get_if<measurement_event::MeasurementEnded>(&event))
            result.ended = *ended;
    };
    result.report = runMeasurement(options, testing::shippedDesktopSettings());
}

// The frames are looked at from the end of the countdown on, 2 s after
// START; a recording's second s comes at START + 0.02 + s.
constexpr double kMeasuringFrom = 2.02;
constexpr double kCameraStart = 0.02;

struct AdviceCase {
    std::string name;
    std::vector<testing::LensSegment> segments;
    double causeSeconds; // the clock time of the cause
    processing::PulseCheck expected;
};

class SignalAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

// Each cause is its own advice, told within 5 s of it.
TEST_P(SignalAdviceTest, ArrivesWithinFiveSecondsOfItsCause)
{
    const auto& param = GetParam();
    AdviceRun result;
    run(param.segments, result);
    std::optional<double> toldAt;
    for (const auto& [seconds, check] : result.advice)
        if (seconds >= param.causeSeconds && check == param.expected && !toldAt)
            toldAt = seconds;
    std::string told;
    for (const auto& [seconds, check] : result.advice)
        told += std::to_string(seconds) + " " + processing::pulseCheckName(check) + "; ";
    ASSERT_TRUE(toldAt.has_value()) << "never told " << processing::pulseCheckName(param.expected) << "; told " << told;
    EXPECT_LE(*toldAt - param.causeSeconds, 5.0) << told;
}

std::vector<AdviceCase> adviceCases()
{
    const double midway = kCameraStart + 20.0;
    return {
        {"pulseFound", {{LensScene::Fingertip, 40}}, kMeasuringFrom, processing::PulseCheck::Pulse},
        {"pulseFoundOnceTheFingerIsOn", {{LensScene::Dark, 10}, {LensScene::Fingertip, 40}}, kCameraStart + 10.0,
         processing::PulseCheck::Pulse},
        {"tooDarkFromTheStart", {{LensScene::Dark, 40}}, kMeasuringFrom, processing::PulseCheck::Dark},
        {"tooDark", {{LensScene::Fingertip, 20}, {LensScene::Dark, 20}}, midway, processing::PulseCheck::Dark},
        {"noFinger", {{LensScene::Fingertip, 20}, {LensScene::Grey, 20}}, midway, processing::PulseCheck::NoFinger},
        {"bareLight", {{LensScene::Fingertip, 20}, {LensScene::BareLight, 20}}, midway, processing::PulseCheck::Clipped},
        {"pressedTooHard", {{LensScene::Fingertip, 20}, {LensScene::Pressed, 20}}, midway, processing::PulseCheck::Clipped},
        {"moving", {{LensScene::Fingertip, 20}, {LensScene::Moving, 10}, {LensScene::Fingertip, 10}}, midway,
         processing::PulseCheck::Moved},
    };
}

INSTANTIATE_TEST_SUITE_P(Recordings, SignalAdviceTest, ::testing::ValuesIn(adviceCases()),
                         [](const auto& info) { return info.param.name; });

struct RefusedCase {
    std::string name;
    LensScene scene;
    processing::PulseCheck advice;
};

class NoFingertipTest : public ::testing::TestWithParam<RefusedCase> {};

// Frames that are no lit fingertip with a pulse give neither a heart rate
// nor an SpO2, even with a pulse-like flicker in them: the measurement ends
// with the advice that fits, and nothing is stored.
TEST_P(NoFingertipTest, GivesNoValueEndsWithItsAdviceAndStoresNothing)
{
    const auto& param = GetParam();
    AdviceRun result;
    run({{param.scene, 60}}, result);
    EXPECT_TRUE(result.report.heartrate.accepted.empty());
    EXPECT_TRUE(result.report.spo2.accepted.empty());
    EXPECT_FALSE(result.report.heartrate.finalValue.has_value());
    EXPECT_FALSE(result.report.spo2.finalValue.has_value());
    EXPECT_TRUE(result.recorder.records.empty());
    ASSERT_TRUE(result.ended.has_value());
    EXPECT_EQ(result.ended->reason, MeasurementEnd::NoPulse);
    EXPECT_EQ(processing::pulseCheckName(result.ended->check), std::string(processing::pulseCheckName(param.advice)));
    for (const auto& [seconds, check] : result.advice)
        EXPECT_NE(check, processing::PulseCheck::Pulse) << "a pulse found at " << seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Scenes, NoFingertipTest,
                         ::testing::Values(RefusedCase{"dark", LensScene::Dark, processing::PulseCheck::Dark},
                                           RefusedCase{"bareLight", LensScene::BareLight, processing::PulseCheck::Clipped},
                                           RefusedCase{"grey", LensScene::Grey, processing::PulseCheck::NoFinger},
                                           RefusedCase{"pressed", LensScene::Pressed, processing::PulseCheck::Clipped}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lumitra::measurement

namespace lumitra::measurement {
namespace {

// Under a steady pulse in a noisy picture the advice stays "pulse found"
// from the first time on: no "no pulse" while the trace shows one, and the
// finished report says nothing against its values.
TEST(SignalAdviceTest, AClearPulseIsNeverCalledNoPulse)
{
    AdviceRun result;
    run({{testing::LensScene::Fingertip, 60}}, result, 4.0);
    ASSERT_FALSE(result.advice.empty());
    EXPECT_EQ(result.advice.front().second, processing::PulseCheck::Pulse);
    for (const auto& [seconds, check] : result.advice)
        EXPECT_EQ(check, processing::PulseCheck::Pulse) << processing::pulseCheckName(check) << " at " << seconds << " s";
    EXPECT_EQ(result.report.outcome, MeasurementOutcome::Finished);
    EXPECT_FALSE(result.report.check.has_value());
    EXPECT_EQ(result.recorder.records.size(), 1u);
}

} // namespace
} // namespace lumitra::measurement
