#include "processing/BeatIntervals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lumitra {
namespace {

// Hand-worked: intervals 1000, 1020, 980, 1000, ... with an ectopic beat
// (a 600 ms interval and the 1400 ms one after it) that must be left out.
TEST(BeatIntervals, EctopicBeatIsLeftOutAndCounted)
{
    std::vector<double> intervals;
    for (int i = 0; i < 12; ++i)
        intervals.push_back(i % 3 == 0 ? 1000.0 : i % 3 == 1 ? 1020.0 : 980.0);
    std::vector<double> withEctopic = intervals;
    withEctopic.insert(withEctopic.begin() + 6, {600.0, 1400.0});

    const auto clean = variabilityOfIntervals(intervals);
    const auto ectopic = variabilityOfIntervals(withEctopic);
    ASSERT_TRUE(clean && ectopic);
    EXPECT_EQ(ectopic->rejected, 2);
    EXPECT_EQ(ectopic->intervals, 12);
    EXPECT_NEAR(ectopic->sdnnMs, clean->sdnnMs, 1e-9);
    // SDNN: deviations 0, +20, -20 in turn, sample deviation over 12.
    EXPECT_NEAR(clean->sdnnMs, std::sqrt(8 * 400.0 / 11.0), 1e-9);
    // RMSSD: successive differences 20, 40, 20, 20, 40, ... (11 of them).
    EXPECT_NEAR(clean->rmssdMs, std::sqrt((4 * 400.0 + 4 * 1600.0 + 3 * 400.0) / 11.0), 1e-9);
    // The pair across the left-out beats is no successive pair.
    EXPECT_LT(ectopic->rmssdMs, 40.0);
}

TEST(BeatIntervals, OutOfBoundsAndTooFewGiveNone)
{
    EXPECT_FALSE(variabilityOfIntervals(std::vector<double>(20, 250.0))); // 240 bpm: not physiological
    EXPECT_FALSE(variabilityOfIntervals(std::vector<double>(20, 2500.0)));
    EXPECT_FALSE(variabilityOfIntervals(std::vector<double>(9, 800.0)));  // fewer than ten
    const auto steady = variabilityOfBeats(std::vector<double>{0.0, 0.8, 1.6, 2.4, 3.2, 4.0, 4.8, 5.6, 6.4, 7.2, 8.0});
    ASSERT_TRUE(steady);
    EXPECT_EQ(steady->intervals, 10);
    EXPECT_NEAR(steady->sdnnMs, 0.0, 1e-6);
}

} // namespace
} // namespace lumitra
