#include "processing/CalibratedSpo2.h"
#include "processing/SelectedEstimators.h"
#include "tuning/SettingsDictionary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace lumitra {
namespace {

constexpr double kRate = 15.0;

struct Traces {
    std::vector<float> red, green, blue;
};

// Mean colours of a fingertip with a 72 bpm pulse of the given AC/DC share
// in each colour; a share of 0 leaves that colour flat (noise only).
struct TraceSpec {
    double redLevel = 200.0, redShare = 0.005;
    double greenLevel = 60.0, greenShare = 0.01;
    double blueLevel = 30.0, blueShare = 0.01;
    double greenBpm = 72.0; // another rate: the colours do not share the pulse
    double seconds = 10.0;
};

Traces makeTraces(const TraceSpec& spec)
{
    Traces traces;
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.01);
    const double w = 2.0 * std::numbers::pi / kRate / 60.0;
    for (int i = 0; i < static_cast<int>(spec.seconds * kRate); ++i) {
        const auto level = [&](double dc, double share, double bpm) {
            return static_cast<float>(dc * (1.0 + share * std::sqrt(2.0) * std::sin(w * bpm * i)) + noise(random));
        };
        traces.red.push_back(level(spec.redLevel, spec.redShare, 72.0));
        traces.green.push_back(spec.greenLevel > 0 ? level(spec.greenLevel, spec.greenShare, spec.greenBpm) : 0.0f);
        traces.blue.push_back(level(spec.blueLevel, spec.blueShare, 72.0));
    }
    return traces;
}

CalibratedSpo2Settings twoLines()
{
    CalibratedSpo2Settings settings;
    settings.calibrationA = 100.0;
    settings.calibrationB = 10.0;
    settings.blueCalibrationA = 97.0;
    settings.blueCalibrationB = 1.0;
    return settings;
}

struct Spo2Case {
    std::string name;
    TraceSpec spec;
    double expected; // 0: no value
    double ratio;    // R behind the value
    bool overBlue;
};

class CalibratedSpo2Cases : public ::testing::TestWithParam<Spo2Case> {};

// The value is the line of the colour the ratio was taken over, at the
// traces' true R, clipped; a window without one pulse in both gives none.
TEST_P(CalibratedSpo2Cases, GivesTheLineOfItsColourAtTheTrueRatio)
{
    const auto& c = GetParam();
    const Traces traces = makeTraces(c.spec);
    CalibratedSpo2 estimator(twoLines());
    const float spo2 = estimator.estimate(traces.red, traces.green, traces.blue);
    if (c.expected == 0.0) {
        EXPECT_EQ(spo2, 0.0f);
        return;
    }
    EXPECT_NEAR(spo2, c.expected, 0.1);
    EXPECT_NEAR(estimator.ratio(), c.ratio, 0.02 * c.ratio);
    EXPECT_EQ(estimator.ratioOverBlue(), c.overBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Traces, CalibratedSpo2Cases,
    ::testing::Values(
        Spo2Case{"GreenHalfRatio", {}, 95.0, 0.5, false},
        Spo2Case{"GreenAbsentUsesBlueLine", {.redShare = 0.01, .greenLevel = 0.0, .blueShare = 0.005}, 95.0, 2.0, true},
        Spo2Case{"SmallRatioNearTheTop", {.redShare = 0.001, .greenShare = 0.02}, 99.5, 0.05, false},
        Spo2Case{"ClippedAtTheBottom", {.redShare = 0.05, .greenShare = 0.01}, 70.0, 5.0, false},
        Spo2Case{"FlatRedNoValue", {.redShare = 0.0}, 0.0, 0.0, false},
        Spo2Case{"DarkRedNoValue", {.redLevel = 1.0}, 0.0, 0.0, false},
        Spo2Case{"ColoursWithDifferentPulsesNoValue", {.greenBpm = 130.0}, 0.0, 0.0, false},
        Spo2Case{"ShorterThanTheWindowNoValue", {.seconds = 5.0}, 0.0, 0.0, false}),
    [](const auto& info) { return info.param.name; });

TEST(CalibratedSpo2Settings, ARowWithoutABlueLineUsesTheGreenOne)
{
    const auto green = calibratedSpo2SettingsFrom(
        SettingsDictionary(nlohmann::json{{"calibrationA", 98}, {"calibrationB", 14}}));
    EXPECT_EQ(green.blueCalibrationA, 98.0);
    EXPECT_EQ(green.blueCalibrationB, 14.0);

    const auto both = calibratedSpo2SettingsFrom(SettingsDictionary(nlohmann::json{
        {"calibrationA", 98}, {"calibrationB", 14}, {"blueCalibrationA", 97}, {"blueCalibrationB", 0.5}}));
    EXPECT_EQ(both.calibrationA, 98.0);
    EXPECT_EQ(both.blueCalibrationA, 97.0);
    EXPECT_EQ(both.blueCalibrationB, 0.5);
}

} // namespace
} // namespace lumitra
