/*
 * Feeds the heart rate calculation with cosines placed at chosen bins of a 1024-point spectrum and
 * checks the peak found, the cleared ranges, the spectrum values and the logging. A test first
 * calls configure, then fill to append samples, then run to evaluate them. The settings are shared
 * between fixture and calculation, so configure takes effect although the calculation was built
 * earlier.
 */
#include "processing/HeartrateProcessing.h"
#include "processing/VectorUtils.h"
#include "testing/LogCapture.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace lumitra::processing {
namespace {

// The bin counts cycles per 1024 samples whatever the window length, so the same bin is expected
// from shorter, zero-filled windows.
double cosineAtBin(double bin, int n) { return std::cos(2.0 * std::numbers::pi * bin * n / 1024.0); }

class HeartrateProcessingTest : public ::testing::Test {
protected:
    void configure(int window, int minimumBpm = 40, int validPercent = 40, int maxDistance = 5, int needed = 3)
    {
        // Assigned in place and not rebuilt with processing_, which therefore has to see the new
        // values through what settings_.heartrate() gave it.
        settings_ = testing::makeSettings({{"rawDataSize", window},
                                           {"minimumBpm", minimumBpm},
                                           {"TTValidPercent", validPercent},
                                           {"TTMaxDistance", maxDistance},
                                           {"neededValidHeartrate", needed}});
    }

    void fill(int count, const std::function<double(int)>& sample)
    {
        for (int n = 0; n < count; ++n)
            pulse_.push_back(static_cast<float>(sample(n)));
    }

    HeartrateEstimate run() { return processing_.calculateHeartrate(pulse_); }

    // Must be declared before processing_: members are initialised in order of declaration, and
    // processing_ takes its settings from this one.
    tuning::TuningSettings settings_;
    std::vector<float> pulse_;
    HeartrateProcessing processing_{settings_.heartrate()};
};

TEST(HeartrateBpmTest, BinsConvertToBeatsPerMinute)
{
    struct Case {
        std::int64_t bin;
        float bpm;
    };
    // One bin is 15 * 60 / 1024 = 0.87890625 beats per minute. That and the multiples here are
    // exact in a float, so they can be compared for equality.
    for (const auto& [bin, bpm] : {Case{0, 0.0f}, Case{1, 0.87890625f}, Case{80, 70.3125f}, Case{205, 180.17578125f}})
        EXPECT_EQ(HeartrateProcessing::calcBPM(bin), bpm) << bin;
    // 40 / 0.87890625 is about 45.5, which becomes bin 46.
    EXPECT_EQ(HeartrateProcessing::lowCutBin(40), 46);
    EXPECT_EQ(HeartrateProcessing::lowCutBin(0), 0);
}

TEST_F(HeartrateProcessingTest, SingleCosineGivesItsBinAndPasses)
{
    configure(1024);
    // 80 whole cycles fit the window, so nothing leaks into other bins and the peak stands almost
    // alone, hence more than 99 %.
    fill(1024, [](int n) { return cosineAtBin(80, n); });
    const auto estimate = run();
    EXPECT_EQ(estimate.index, 80);
    EXPECT_EQ(estimate.heartrate, 70.3125f);
    EXPECT_GT(estimate.diffPercent, 99.0f);
    EXPECT_GE(estimate.diffPercent, 40.0f);
}

TEST_F(HeartrateProcessingTest, TwoSeparatePeaksStopTheWalkByDistance)
{
    configure(1024);
    fill(1024, [](int n) { return cosineAtBin(60, n) + cosineAtBin(120, n); });
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    const auto estimate = run();
    // The peaks are equally high, so rounding decides which one is the largest. The other is 60
    // bins away, far over the allowed distance of 5, and almost as high, hence a difference below
    // 1 %.
    EXPECT_TRUE(estimate.index == 60 || estimate.index == 120) << estimate.index;
    EXPECT_LT(estimate.diffPercent, 1.0f);
    // the walk took exactly one step: the other peak
    EXPECT_EQ(log->countPrefix("diffPercent: "), 1u);
}

TEST_F(HeartrateProcessingTest, LowCutClearsTheLowestBinsAndTheirMirror)
{
    configure(1024);
    // strong content at bins 10 and 490 lies in the cleared ranges
    fill(1024, [](int n) { return 5.0 * cosineAtBin(10, n) + 5.0 * cosineAtBin(490, n) + cosineAtBin(80, n); });
    const auto estimate = run();
    EXPECT_EQ(estimate.index, 80);
    // The values start one above the cut bin 46 and run from 47 to 251, which makes 205. The list
    // position is therefore the bin minus 47.
    ASSERT_EQ(estimate.values.size(), 205u);
    EXPECT_EQ(estimate.values.front().index, 47);
    EXPECT_EQ(estimate.values.back().index, 251);
    // the cleared top bins take part in the running minimum
    EXPECT_EQ(estimate.min, 0.0f);
    EXPECT_FLOAT_EQ(estimate.max, estimate.values[80 - 47].value);
}

TEST_F(HeartrateProcessingTest, FlatWindowGivesNotANumber)
{
    configure(256);
    fill(300, [](int) { return 200.0; });
    const auto estimate = run();
    EXPECT_TRUE(std::isnan(estimate.diffPercent));
    // A comparison with NaN is false, so a flat window fails the percentage check without a case
    // of its own.
    EXPECT_FALSE(estimate.diffPercent >= 40.0f);
}

TEST_F(HeartrateProcessingTest, SpectrumValuesAreTheAbsoluteCosineSums)
{
    // The window is shorter than 1024, so this also covers zero-filling: the zeros add nothing to
    // the sums, which run over the 300 values only.
    configure(300, 40);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    fill(400, [&](int n) { return 100.0 + 0.02 * n + noise(random); });

    // the window is the newest 300 values, detrended with the mean removed
    const auto window = lastObjectsOf(pulse_, 300);
    const auto detrended = detrend(window, true);
    const auto estimate = run();
    ASSERT_EQ(estimate.values.size(), 205u);
    double largest = 0.0;
    for (const auto& point : estimate.values) {
        double sum = 0.0;
        for (size_t n = 0; n < detrended.size(); ++n)
            sum += detrended[n] * cosineAtBin(static_cast<double>(point.index), static_cast<int>(n));
        EXPECT_NEAR(point.value, std::fabs(sum), 1e-3 * (1.0 + std::fabs(sum))) << "bin " << point.index;
        largest = std::max(largest, std::fabs(sum));
    }
    // Only a lower limit, because the maximum may also come from a bin that is not in the list.
    EXPECT_GE(estimate.max, static_cast<float>(largest) * 0.999f);
}

TEST_F(HeartrateProcessingTest, ShortWindowIsZeroFilled)
{
    // only the newest 128 values count: older samples must not leak in
    configure(128);
    // 372 is 500 - 128, the first sample of the window. The older part is 50 times stronger, so
    // even a few leaked samples would pull the peak towards bin 200.
    fill(500, [](int n) { return n < 372 ? 50.0 * cosineAtBin(200, n) : cosineAtBin(80, n); });
    // zero-filling widens the peak by a bin or two; bin 200 must not win
    EXPECT_NEAR(static_cast<double>(run().index), 80.0, 2.0);
}

TEST_F(HeartrateProcessingTest, IsDoneAtExactlyTheNeededCount)
{
    configure(256, 40, 40, 5, 3);
    EXPECT_FALSE(processing_.isDone(2));
    EXPECT_TRUE(processing_.isDone(3));
    // The check is for equality: a count that has gone past the needed one is no longer done.
    EXPECT_FALSE(processing_.isDone(4));
}

TEST_F(HeartrateProcessingTest, DebugWalkLinesAreNotWrittenWhenDebugIsOff)
{
    configure(1024);
    // The same two peaks that give exactly one walk line at debug level, so a count of 0 here is
    // due to the log level alone.
    fill(1024, [](int n) { return cosineAtBin(60, n) + cosineAtBin(120, n); });
    testing::LogCapture log(platform::foundation::LogLevel::Info);
    run();
    EXPECT_EQ(log->countPrefix("diffPercent: "), 0u);
}

} // namespace
} // namespace lumitra::processing
