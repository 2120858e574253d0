/*
 * Checks where a chart axis puts its grid lines and captions, and which value range it shows. The
 * interval tests give computeAxisValues a range, a wanted number of labels, a granularity and a
 * centring flag, then compare the entries, caption positions and interval it returns. The range
 * test feeds data limits to rangeHolding instead. The tests share no state.
 */
#include "platform/ui/ChartAxisValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumitra::platform::ui {
namespace {

constexpr double kDay = 86400;

TEST(ChartAxisValuesTest, RoundIntervalsOnMultiples)
{
    struct Case {
        double minimum, maximum;
        std::vector<double> entries;
    };
    // With six labels wanted, 100 / 6 is about 16.7 and the interval becomes 20, so 50..150 starts
    // at 60, the first multiple inside it, not at its minimum. In the same way -5..5 gets an
    // interval of 2 and starts at -4.
    for (const auto& c : {
             Case{50, 150, {60, 80, 100, 120, 140}},
             Case{90, 100, {90, 92, 94, 96, 98, 100}},
             Case{0, 0.7, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
             Case{-5, 5, {-4, -2, 0, 2, 4}},
         }) {
        const AxisValues values = computeAxisValues(c.minimum, c.maximum, 6, 0, false);
        // Fatal on a mismatch, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(values.entries.size(), c.entries.size()) << c.minimum << ".." << c.maximum;
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_NEAR(values.entries[i], c.entries[i], 1e-9) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(values.captionPositions, values.entries);
    }
}

// The heart rate's usual 50 to 150 and SpO2's 90 to 100 (at most 100)
// while the data lie inside them, else widened in whole steps.
TEST(ChartAxisValuesTest, TheValueRangeHoldsTheData)
{
    struct Case {
        double low, high;
        AxisRange usual;
        double step, ceiling;
        AxisRange shown;
    };
    const AxisRange heartrate{50, 150};
    const AxisRange spo2{90, 100};
    // An edge that has to move ends strictly beyond the data: a low of 40 gives 30, a high of 200
    // gives 210. A ceiling of 0 sets no limit, while SpO2 stops at 100 even with data there.
    for (const auto& c : {
             Case{60, 120, heartrate, 10, 0, heartrate},
             Case{50, 150, heartrate, 10, 0, heartrate},
             Case{48, 90, heartrate, 10, 0, {40, 150}},
             Case{40, 90, heartrate, 10, 0, {30, 150}},
             Case{70, 185, heartrate, 10, 0, {50, 190}},
             Case{38, 200, heartrate, 10, 0, {30, 210}},
             Case{1, 0, heartrate, 10, 0, heartrate}, // no data
             Case{94, 99, spo2, 1, 100, spo2},
             Case{85, 99, spo2, 1, 100, {84, 100}},
             Case{88.5, 100, spo2, 1, 100, {88, 100}},
         })
        EXPECT_EQ(rangeHolding(c.low, c.high, c.usual, c.step, c.ceiling), c.shown) << c.low << ".." << c.high;
}

TEST(ChartAxisValuesTest, GranularityIsTheUnitAndCentringShiftsHalfAnInterval)
{
    // A week of daily points: one caption a day, between the day's grid lines.
    const double start = 1710945000 - 6 * kDay;
    // The start falls at 14:30 UTC, between two multiples of a day, so with centring the entries
    // begin at the midnight before it.
    const AxisValues week = computeAxisValues(start, start + 6 * kDay, 6, kDay, true);
    EXPECT_DOUBLE_EQ(week.interval, kDay);
    ASSERT_FALSE(week.entries.empty());
    EXPECT_LT(week.entries.front(), start);
    for (std::size_t i = 0; i < week.entries.size(); ++i) {
        EXPECT_DOUBLE_EQ(std::fmod(week.entries[i], kDay), 0.0);
        EXPECT_DOUBLE_EQ(week.captionPositions[i], week.entries[i] + kDay / 2);
    }
    // Never finer than the granularity, however short the range.
    EXPECT_DOUBLE_EQ(computeAxisValues(0, kDay, 6, 10 * kDay / 6, false).interval, 10 * kDay / 6);
}

TEST(ChartAxisValuesTest, NothingForAnEmptyOrBrokenRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [minimum, maximum] : std::vector<std::pair<double, double>>{{5, 5}, {0, nan}, {0, INFINITY}})
        EXPECT_TRUE(computeAxisValues(minimum, maximum, 6, 0, false).entries.empty());
    // A valid range with zero labels wanted also gives no entries.
    EXPECT_TRUE(computeAxisValues(0, 10, 0, 0, false).entries.empty());
    // A granularity far finer than the range still ends.
    EXPECT_LE(computeAxisValues(0, 1e12, 6, 1e-6, false).entries.size(), 1000u);
}

} // namespace
} // namespace lumitra::platform::ui
