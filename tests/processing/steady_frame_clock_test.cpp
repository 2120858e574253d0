#include "processing/SteadyFrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace lumitra::processing {
namespace {

constexpr double kStep = 0.033;

// Frames taken every 33 ms, stamped when delivered: every other one 28 ms
// late, so that they come in pairs 5 ms apart. From frame `missingFrom` on,
// `missing` frames were not delivered at all.
std::vector<double> bunchedStamps(int count, int missingFrom = -1, int missing = 0)
{
    std::vector<double> stamps;
    for (int i = 0; i < count; ++i) {
        const int slot = missingFrom >= 0 && i >= missingFrom ? i + missing : i;
        stamps.push_back(slot * kStep + (slot % 2 == 0 ? 0.028 : 0.0));
    }
    return stamps;
}

TEST(SteadyFrameClock, TakesBunchedStampsBackToTheSteadyRateTheyWereTakenAt)
{
    struct Case {
        const char* name;
        std::vector<double> stamps;
        int missingFrom;
        int missing;
        int spread; // frames either side of the missing ones whose steps may be off
    };
    for (const Case& c : {Case{"bunched", bunchedStamps(80), -1, 0, 0},
                          // One frame missing is no longer than a late pair: it moves the frames around it.
                          Case{"a frame missing", bunchedStamps(80, 40, 1), 40, 1, 8},
                          // Twenty missing are a gap: each side keeps its own steady times.
                          Case{"a gap", bunchedStamps(80, 40, 20), 40, 20, 0}}) {
        SCOPED_TRACE(c.name);
        const auto steady = steadyFrameTimes(c.stamps, 8);
        ASSERT_EQ(steady.size(), c.stamps.size());
        for (std::size_t i = 1; i < steady.size(); ++i) {
            EXPECT_GT(steady[i], steady[i - 1]);
            const int from = static_cast<int>(i) - c.missingFrom;
            if (c.missingFrom < 0 || std::abs(from) > c.spread) {
                EXPECT_NEAR(steady[i] - steady[i - 1], kStep, 0.002) << "step " << i;
            }
        }
        if (c.missingFrom >= 0) {
            // Across the missing frames (and the steps they move) the time is theirs too.
            const auto before = static_cast<std::size_t>(c.missingFrom - c.spread - 1);
            const auto after = static_cast<std::size_t>(c.missingFrom + c.spread);
            EXPECT_NEAR(steady[after] - steady[before], (after - before + static_cast<std::size_t>(c.missing)) * kStep,
                        0.003);
        }
    }
    // Steady stamps stay as they are; too few, or no window, are returned as given.
    std::vector<double> even;
    for (int i = 0; i < 40; ++i)
        even.push_back(i / 30.0);
    const auto same = steadyFrameTimes(even, 8);
    for (std::size_t i = 0; i < even.size(); ++i)
        EXPECT_NEAR(same[i], even[i], 1e-9);
    EXPECT_EQ(steadyFrameTimes(std::vector<double>{0.0, 0.5}, 8), (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(steadyFrameTimes(bunchedStamps(10), 0), bunchedStamps(10));
}

TEST(SteadyFrameClock, ATraceIsSmoothestAtTheTimesItWasTakenAt)
{
    // A 1.2 Hz swing taken at steady times, read at those and at bunched stamps.
    std::vector<double> taken;
    std::vector<float> values;
    for (int i = 0; i < 90; ++i) {
        taken.push_back(i * kStep);
        values.push_back(static_cast<float>(100.0 + 5.0 * std::sin(2.0 * std::numbers::pi * 1.2 * i * kStep)));
    }
    EXPECT_LT(roughness(taken, values), 0.1 * roughness(bunchedStamps(90), values));
    EXPECT_EQ(roughness(taken, std::vector<float>(90, 7.0f)), 0.0);
    EXPECT_EQ(roughness(std::vector<double>{0.0, 1.0}, std::vector<float>{1.0f, 2.0f}), 0.0);
}

} // namespace
} // namespace lumitra::processing
