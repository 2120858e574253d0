/*
 * Tests the scrolling pulse chart, from stored values to the points drawn. Incoming levels are
 * kept for the newest 90 frames, both as truncated integers and as smooth levels. The integers
 * give the stepped trace and the smooth levels give the wave, each scaled between its own lowest
 * and highest value to fill the height. Too few values, or values without any swing, give no
 * points. Adding and resetting change the data only; a redraw is asked for separately through
 * updateChart.
 */
#include "capture/LivePulseTrace.h"

#include <gtest/gtest.h>

#include <vector>
#include <cmath>
#include <algorithm>

namespace lumitra::capture {
namespace {

TEST(LivePulseTrace, KeepsTheNewest90ValuesTruncated)
{
    LivePulseTrace view;
    // Values 0.9 to 90.9 are stored as 0 to 90. The last one pushes out the 0, which leaves 1 to
    // 90.
    for (int i = 0; i < 91; ++i)
        view.addDataPoint(static_cast<float>(i) + 0.9f);
    ASSERT_EQ(view.data().size(), 90u);
    EXPECT_EQ(view.data().front(), 1) << "the 91st value dropped the first";
    EXPECT_EQ(view.data().back(), 90);
    EXPECT_EQ(view.minData(), 1);
    EXPECT_EQ(view.maxData(), 90);

    struct Case {
        float value;
        int stored;
    };
    // Truncation goes toward zero, so -0.5 becomes 0 and -1.7 becomes -1. A float beyond the range
    // of int must be clamped first, since converting it directly is undefined in C++.
    for (const Case& c : std::vector<Case>{{150.9f, 150}, {-0.5f, 0}, {-1.7f, -1}, {0.0f, 0}, {1e12f, 2147483647}}) {
        view.reset();
        view.addDataPoint(c.value);
        ASSERT_EQ(view.data().size(), 1u);
        EXPECT_EQ(view.data()[0], c.stored) << c.value;
    }
    view.reset();
    EXPECT_TRUE(view.data().empty());
    EXPECT_EQ(view.minData(), 0);
}

TEST(LivePulseTrace, TraceAppearsWithTheTenthValueAndNotForAFlatLine)
{
    LivePulseTrace view;
    // The values alternate between 100 and 110, so there is a swing to draw and only the count of
    // nine keeps the trace empty.
    for (int i = 0; i < 9; ++i)
        view.addDataPoint(static_cast<float>(100 + 10 * (i % 2)));
    EXPECT_TRUE(view.tracePoints(110).empty());
    view.addDataPoint(100);
    EXPECT_EQ(view.tracePoints(110).size(), 10u);

    // Equal values have a range of zero, which would be the divisor when scaling, so the trace is
    // left out.
    const std::vector<int> flat(40, 180);
    EXPECT_TRUE(pulseTracePoints(flat, 110).empty());
}

TEST(LivePulseTrace, TraceFillsTheHeightWithFivePointMargins)
{
    std::vector<int> values;
    for (int i = 0; i < 90; ++i)
        values.push_back(i % 2 ? 200 : 100);
    // Heights are truncated: 110.7 draws like 110, so H = 100.
    for (const double height : {110.0, 110.7}) {
        const auto points = pulseTracePoints(values, height);
        ASSERT_EQ(points.size(), 90u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Points lie 3 apart, so the 90th is at 89 * 3 = 267. The y axis runs downward: the
            // lowest value sits at 105 and the highest at 5.
            EXPECT_FLOAT_EQ(points[i].x, 3.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(points[i].y, values[i] == 100 ? 105.0f : 5.0f) << i;
        }
        EXPECT_FLOAT_EQ(points.back().x, 267.0f);
    }
    // A value between the extremes lies in proportion.
    std::vector<int> ramp = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const auto points = pulseTracePoints(ramp, 60);
    EXPECT_FLOAT_EQ(points[5].y, 30.0f); // H = 50: 55 - 50 * 0.5
}

TEST(LivePulseTrace, ScrollingShiftsTheTraceLeftByOneStep)
{
    LivePulseTrace view;
    // Values cycle through 0 to 6, so dropping the oldest leaves the minimum and maximum alone.
    // Without that the scale would change and the heights could not be compared after the shift.
    for (int i = 0; i < 90; ++i)
        view.addDataPoint(static_cast<float>(i % 7));
    const auto before = view.tracePoints(110);
    view.addDataPoint(90 % 7);
    const auto after = view.tracePoints(110);
    ASSERT_EQ(after.size(), 90u);
    for (std::size_t i = 0; i + 1 < after.size(); ++i)
        EXPECT_FLOAT_EQ(after[i].y, before[i + 1].y) << i;
}

TEST(LivePulseTrace, UpdateChartAsksForARedrawAndResetEmptiesIt)
{
    LivePulseTrace view;
    int redraws = 0;
    view.updateChart(); // no handler yet: nothing happens
    view.setNeedsDisplayHandler([&] { ++redraws; });
    for (int i = 0; i < 20; ++i)
        view.addDataPoint(static_cast<float>(i));
    view.reset();
    view.updateChart();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(view.tracePoints(110).empty());
}

// A pulse whose swing is a fraction of one level, as a fingertip gives: the
// model's integers make steps, the wave is smooth, and each beat's darkest
// frame (most blood) is a crest.
TEST(LivePulseTrace, TheWaveIsSmoothAndItsCrestsAreTheBeats)
{
    LivePulseTrace view;
    constexpr double kPi = 3.14159265358979;
    std::vector<std::size_t> darkest;
    for (int i = 0; i < 90; ++i) {
        const double phase = 2.0 * kPi * i / 12.5; // 72 bpm at 15 frames a second
        // The level moves between about 227.8 and 229.2, drift included, so truncation leaves just
        // 227, 228 and 229: at most three heights in the stepped trace.
        view.addDataPoint(static_cast<float>(228.4 - 0.6 * std::cos(phase) + 0.002 * i));
    }
    const auto steps = view.tracePoints(110);
    // The wave is drawn the other way up from the stepped trace: a low level gives a small y, so a
    // dark frame is a peak.
    const auto wave = view.wavePoints(110);
    ASSERT_EQ(wave.size(), 90u);
    const auto distinct = [](const std::vector<TracePoint>& points) {
        std::vector<float> ys;
        for (const auto& p : points)
            ys.push_back(p.y);
        // std::unique removes only neighbouring duplicates, so the heights must be sorted before
        // they are counted.
        std::sort(ys.begin(), ys.end());
        return static_cast<std::size_t>(std::unique(ys.begin(), ys.end()) - ys.begin());
    };
    EXPECT_LE(distinct(steps), 3u);
    EXPECT_GE(distinct(wave), 30u);
    // Crests (small y) fall where the level is lowest: frames 0, 12.5, 25, ...
    for (std::size_t i = 20; i + 20 < wave.size(); ++i) {
        // Strict on the left and not on the right, so a top shared by two frames counts once, at
        // its first frame.
        const bool crest = wave[i].y < wave[i - 1].y && wave[i].y <= wave[i + 1].y;
        if (crest) {
            const double beat = static_cast<double>(i) / 12.5;
            // A beat is 12.5 frames, so 0.12 of a beat lets a crest lie up to 1.5 frames from its
            // true place.
            EXPECT_NEAR(beat, std::round(beat), 0.12) << "crest at frame " << i;
        }
    }
    for (const auto& p : wave) {
        EXPECT_GE(p.y, 5.0f);
        EXPECT_LE(p.y, 105.0f);
    }
    EXPECT_TRUE(pulseWavePoints(std::vector<float>(9, 1.0f), 110).empty());
    EXPECT_TRUE(pulseWavePoints(std::vector<float>(40, 180.0f), 110).empty());
    view.reset();
    EXPECT_TRUE(view.levels().empty());
}

} // namespace
} // namespace lumitra::capture
