#include "tools/independent-rate/IndependentRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace lumitra::tools::independent_rate {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// `seconds` of levels at 30 a second (or at the given times): green as the
// function of time given, red clipped flat at 255.
ColourLevels levelsOf(const std::function<double(double)>& green, double seconds, double rate = 30.0)
{
    ColourLevels levels;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
        const double t = i / rate;
        levels.seconds.push_back(t);
        levels.green.push_back(green(t));
        levels.red.push_back(255);
    }
    return levels;
}

// A small pseudo-random wobble, the same every run.
double noise(double t) { return 0.05 * std::sin(kTwoPi * 7.3 * t) * std::sin(kTwoPi * 0.37 * t + 1.0); }

TEST(IndependentRate, FindsAKnownRateInTheSpectrumAndByCountingBeats)
{
    for (const double bpm : {45.0, 60.0, 72.0, 95.0, 120.0, 150.0, 190.0}) {
        SCOPED_TRACE(bpm);
        const double hz = bpm / 60;
        const auto rate = independentRate(
            levelsOf([&](double t) { return 80 + std::sin(kTwoPi * hz * t) + noise(t) + 0.2 * t; }, 20));
        ASSERT_TRUE(rate.rate);
        EXPECT_NEAR(*rate.rate, bpm, 0.5);
        ASSERT_TRUE(rate.beatRate);
        EXPECT_NEAR(*rate.beatRate, bpm, 1.5);
        EXPECT_EQ(rate.colour, "green"); // red is clipped flat
        EXPECT_FALSE(rate.halved);
    }
}

TEST(IndependentRate, TheHarmonicCheckHalvesAStrongSecondHarmonicAndNothingElse)
{
    struct Case {
        const char* name;
        double bpm;           // the pulse's rate
        double secondHarmonic; // its amplitude, the fundamental's being 1
        double halfRate;       // the amplitude of a component at half the rate
        double expected;
        bool halved;
    } cases[] = {
        // The peak is the harmonic at 144; the fundamental holds more than
        // half of its power.
        {"a strong second harmonic", 72, 1.3, 0, 72, true},
        {"a weak second harmonic", 72, 0.4, 0, 72, false},
        // A fast pulse with a little power at half its rate stays fast.
        {"the half-rate trap", 150, 0, 0.4, 150, false},
        // Half of 70 is below the band: nothing there to compete.
        {"no half inside the band", 70, 0, 0, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double hz = c.bpm / 60;
        const auto rate = independentRate(levelsOf(
            [&](double t) {
                return 80 + std::sin(kTwoPi * hz * t) + c.secondHarmonic * std::sin(kTwoPi * 2 * hz * t + 0.8) +
                       c.halfRate * std::sin(kTwoPi * hz / 2 * t) + noise(t);
            },
            20));
        ASSERT_TRUE(rate.rate);
        EXPECT_NEAR(*rate.rate, c.expected, 0.5);
        EXPECT_EQ(rate.halved, c.halved);
        // The harmonic's own maximum between two beats is no beat.
        ASSERT_TRUE(rate.beatRate);
        EXPECT_NEAR(*rate.beatRate, c.expected, 1.5);
    }
}

TEST(IndependentRate, ReadsTheColourThatCarriesThePulse)
{
    // Green absent (0 in every frame, as in a third of one data set's
    // recordings): red carries the pulse.
    ColourLevels levels;
    for (int i = 0; i < 600; ++i) {
        const double t = i / 30.0;
        levels.seconds.push_back(t);
        levels.green.push_back(0);
        levels.red.push_back(230 + 2 * std::sin(kTwoPi * 1.4 * t) + noise(t));
    }
    const auto rate = independentRate(levels);
    ASSERT_TRUE(rate.rate);
    EXPECT_EQ(rate.colour, "red");
    EXPECT_NEAR(*rate.rate, 84, 0.5);
    // Both colours pulse, red under noise of its own: green's clearer peak wins.
    for (int i = 0; i < 600; ++i) {
        const double t = i / 30.0;
        levels.green[static_cast<std::size_t>(i)] = 60 + std::sin(kTwoPi * 1.4 * t);
        levels.red[static_cast<std::size_t>(i)] += 3 * std::sin(kTwoPi * 2.9 * t) + 2 * std::sin(kTwoPi * 0.8 * t);
    }
    EXPECT_EQ(independentRate(levels).colour, "green");
}

TEST(IndependentRate, ResamplesIrregularFrameTimes)
{
    // A phone's frames: 26-30 a second with a gap of half a second now and then.
    ColourLevels levels;
    double t = 0;
    for (int i = 0; t < 20; ++i) {
        levels.seconds.push_back(t);
        levels.green.push_back(50 + std::sin(kTwoPi * 1.1 * t));
        levels.red.push_back(255);
        t += i % 97 == 96 ? 0.5 : (i % 3 == 0 ? 1 / 26.0 : 1 / 30.0);
    }
    const auto rate = independentRate(levels);
    ASSERT_TRUE(rate.rate);
    EXPECT_NEAR(*rate.rate, 66, 0.5);
}

TEST(IndependentRate, GivesNoRateWithoutEnoughOfAMovingLevel)
{
    const auto pulse = [](double t) { return 80 + std::sin(kTwoPi * 1.2 * t); };
    struct Case {
        const char* name;
        ColourLevels levels;
    } cases[] = {
        {"nothing", {}},
        {"under 5 s", levelsOf(pulse, 4.5)},
        {"every colour flat", levelsOf([](double) { return 120.0; }, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rate = independentRate(c.levels);
        EXPECT_FALSE(rate.rate);
        EXPECT_FALSE(rate.beatRate);
        EXPECT_TRUE(rate.colour.empty());
    }
    // 5 s is one short segment: enough.
    EXPECT_TRUE(independentRate(levelsOf(pulse, 6)).rate);
}

} // namespace
} // namespace lumitra::tools::independent_rate
