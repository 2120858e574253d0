#include "processing/CalibratedSpo2.h"
#include "processing/SelectedEstimators.h"
#include "tuning/TuningFields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace lumitra::processing {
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
    double redNoise = 0.01, otherNoise = 0.01; // standard deviations, levels
};

Traces makeTraces(const TraceSpec& spec)
{
    Traces traces;
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double w = 2.0 * std::numbers::pi / kRate / 60.0;
    for (int i = 0; i < static_cast<int>(spec.seconds * kRate); ++i) {
        const auto level = [&](double dc, double share, double bpm, double spread) {
            return static_cast<float>(dc * (1.0 + share * std::sqrt(2.0) * std::sin(w * bpm * i)) + spread * noise(random));
        };
        traces.red.push_back(level(spec.redLevel, spec.redShare, 72.0, spec.redNoise));
        traces.green.push_back(spec.greenLevel > 0 ? level(spec.greenLevel, spec.greenShare, spec.greenBpm, spec.otherNoise)
                                                   : 0.0f);
        traces.blue.push_back(level(spec.blueLevel, spec.blueShare, 72.0, spec.otherNoise));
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

struct AlongPulseCase {
    std::string name;
    TraceSpec spec;
    double minimumCorrelation;
    double spreadRatio;    // R measured by the spread of each colour; 0: no value
    double alongRatio;     // ... along the clearer pulse
};

class CalibratedSpo2AlongPulse : public ::testing::TestWithParam<AlongPulseCase> {};

// Noise in one colour inflates its spread but not its part along the pulse,
// and along the pulse a colour without one of its own gives R near 0 rather
// than no value, as long as the other colour shows a pulse.
TEST_P(CalibratedSpo2AlongPulse, MeasuresTheSwingsAlongTheClearerPulse)
{
    const auto& c = GetParam();
    const Traces traces = makeTraces(c.spec);
    for (const auto swing : {RedSwing::Spread, RedSwing::AlongPulse}) {
        auto settings = twoLines();
        settings.minimumCorrelation = c.minimumCorrelation;
        settings.redSwing = swing;
        CalibratedSpo2 estimator(settings);
        const float spo2 = estimator.estimate(traces.red, traces.green, traces.blue);
        const double expected = swing == RedSwing::Spread ? c.spreadRatio : c.alongRatio;
        SCOPED_TRACE(swing == RedSwing::Spread ? "spread" : "along the pulse");
        if (expected == 0.0) {
            EXPECT_EQ(spo2, 0.0f);
            continue;
        }
        ASSERT_GT(spo2, 0.0f);
        EXPECT_NEAR(estimator.ratio(), expected, 0.1 * expected + 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traces, CalibratedSpo2AlongPulse,
    ::testing::Values(
        // A pulse of 1 level in red under noise of 2 (1.3 in the band): red
        // does not repeat itself well enough for its spread to count, and
        // along green's pulse the noise averages out.
        AlongPulseCase{"NoisyRed", {.redNoise = 2.0}, 0.3, 0.0, 0.5},
        // Under noise of 1 red still repeats; its spread is about 1.2 times its pulse.
        AlongPulseCase{"SomewhatNoisyRed", {.redNoise = 1.0}, 0.3, 0.59, 0.5},
        // Green's pulse of 0.6 levels under 0.6 of noise; red's pulse is the clearer one.
        AlongPulseCase{"NoisyGreenAlongRed", {.redShare = 0.01, .otherNoise = 0.6}, 0.3, 0.85, 1.0},
        AlongPulseCase{"NoColourRepeats", {.redShare = 0.0, .greenShare = 0.0, .blueShare = 0.0}, 0.5, 0.0, 0.0},
        // However little likeness the row asks for, no pulse, no value.
        AlongPulseCase{"NoColourRepeatsWithoutTheLikenessGate", {.redShare = 0.0, .greenShare = 0.0, .blueShare = 0.0},
                       0.0, 0.0, 0.0}),
    [](const auto& info) { return info.param.name; });

// Along the pulse, a red without one reads as a swing near 0 (the top of the
// line); its spread would be its noise, which does not repeat, so gives none.
TEST(CalibratedSpo2AlongPulse, RedWithoutAPulseReadsNearNothing)
{
    const Traces traces = makeTraces({.redShare = 0.0, .redNoise = 1.0});
    auto settings = twoLines();
    settings.minimumCorrelation = 0.0;
    settings.redSwing = RedSwing::AlongPulse;
    CalibratedSpo2 along(settings);
    EXPECT_GT(along.estimate(traces.red, traces.green, traces.blue), 0.0f);
    EXPECT_LT(along.ratio(), 0.1);
    settings.redSwing = RedSwing::Spread;
    CalibratedSpo2 spread(settings);
    EXPECT_EQ(spread.estimate(traces.red, traces.green, traces.blue), 0.0f);
}

// Red dark or clipped, or no second colour beside it: the light itself cannot
// give an SpO2, which the measurement needs to tell from a weak pulse.
TEST(CalibratedSpo2Light, TellsWhetherTheLightCanGiveAValue)
{
    struct Case {
        const char* name;
        TraceSpec spec;
        bool usable;
    };
    for (const auto& c : {Case{"red and green", {}, true}, Case{"red and blue", {.greenLevel = 0.0}, true},
                          Case{"no pulse, but light", {.redShare = 0.0, .greenShare = 0.0, .blueShare = 0.0}, true},
                          Case{"red alone", {.greenLevel = 0.0, .blueLevel = 0.0}, false},
                          Case{"red clipped", {.redLevel = 256.0}, false},
                          Case{"red dark", {.redLevel = 1.0}, false}}) {
        SCOPED_TRACE(c.name);
        const Traces traces = makeTraces(c.spec);
        CalibratedSpo2 estimator(twoLines());
        EXPECT_TRUE(estimator.lightUsable()); // nothing seen yet
        estimator.estimate(traces.red, traces.green, traces.blue);
        EXPECT_EQ(estimator.lightUsable(), c.usable);
    }
}

TEST(CalibratedSpo2Settings, ARowWithoutABlueLineUsesTheGreenOne)
{
    const auto green =
        calibratedSpo2SettingsFrom(tuning::spo2TuningFrom(nlohmann::json{{"calibrationA", 98}, {"calibrationB", 14}}));
    EXPECT_EQ(green.blueCalibrationA, 98.0);
    EXPECT_EQ(green.blueCalibrationB, 14.0);

    const auto both = calibratedSpo2SettingsFrom(tuning::spo2TuningFrom(nlohmann::json{
        {"calibrationA", 98}, {"calibrationB", 14}, {"blueCalibrationA", 97}, {"blueCalibrationB", 0.5}}));
    EXPECT_EQ(both.calibrationA, 98.0);
    EXPECT_EQ(both.blueCalibrationA, 97.0);
    EXPECT_EQ(both.blueCalibrationB, 0.5);
}

TEST(CalibratedSpo2Settings, RedSwingByName)
{
    const auto swingOf = [](nlohmann::json row) { return calibratedSpo2SettingsFrom(tuning::spo2TuningFrom(row)).redSwing; };
    EXPECT_EQ(swingOf(nlohmann::json::object()), RedSwing::Spread);
    EXPECT_EQ(swingOf({{"redSwing", "spread"}}), RedSwing::Spread);
    EXPECT_EQ(swingOf({{"redSwing", "alongPulse"}}), RedSwing::AlongPulse);
    // a swing of no name is refused with the row, not read as another
    EXPECT_THROW(swingOf({{"redSwing", "sideways"}}), std::invalid_argument);
}

} // namespace
} // namespace lumitra::processing
