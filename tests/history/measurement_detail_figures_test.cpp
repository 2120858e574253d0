/*
 * Feeds prepared MeasurementDetail values to the functions behind the detail figures: the pulse
 * wave, the choice whether variability is shown, the binned values, the rate range and the mean
 * beat interval. The results are compared with numbers worked out by hand, and an empty detail has
 * to give no range and no interval rather than a zero.
 */
#include "history/MeasurementDetailFigures.h"
#include "testing/DetailRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumitra::history {
namespace {

TEST(MeasurementDetailFiguresTest, TheWaveRisesWhereTheLightDarkensAndAFlatOneStaysInTheMiddle)
{
    MeasurementDetail detail;
    detail.pulseSeconds = 4.0;
    detail.pulse = std::vector<float>(40, 200.0f);
    EXPECT_EQ(pulseWave(detail), std::vector<float>(40, 0.5f));

    // A level drifting upward with one dark dip at 2 s: the dip is the top
    // of the wave whatever the drift.
    for (std::size_t i = 0; i < detail.pulse.size(); ++i)
        detail.pulse[i] = 200.0f + 0.5f * static_cast<float>(i) - (i == 20 ? 6.0f : 0.0f);
    // The drift adds 0.5 a sample, so sample 20 is 200 + 10 - 6 = 204 while sample 0 is 200. The
    // dip is not the lowest raw level; it becomes the top only once the drift is taken out.
    const auto wave = pulseWave(detail);
    ASSERT_EQ(wave.size(), 40u);
    EXPECT_EQ(std::max_element(wave.begin(), wave.end()) - wave.begin(), 20);
    EXPECT_FLOAT_EQ(*std::max_element(wave.begin(), wave.end()), 1.0f);
    EXPECT_FLOAT_EQ(*std::min_element(wave.begin(), wave.end()), 0.0f);
}

TEST(MeasurementDetailFiguresTest, VariabilityIsShownOnlyWithFastFramesAndFigures)
{
    const struct {
        const char* name;
        double frameRate;
        bool figures;
        VariabilityShown shown;
    } cases[] = {
        {"30 a second with figures", 30, true, VariabilityShown::Shown},
        {"just 25", 25, true, VariabilityShown::Shown},
        {"24.9 a second", 24.9, true, VariabilityShown::SlowFrames},
        {"no figures", 30, false, VariabilityShown::FewIntervals},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = testing::steadyPulseDetail(c.frameRate);
        if (!c.figures) {
            detail.sdnn.reset();
            detail.rmssd.reset();
        }
        EXPECT_EQ(variabilityShown(&detail), c.shown);
        // The detail's own variability() has to agree with the choice made for display, so a
        // change to the limit of 25 frames must reach both.
        EXPECT_EQ(detail.variability().has_value(), c.shown == VariabilityShown::Shown);
    }
    EXPECT_EQ(variabilityShown(nullptr), VariabilityShown::NoDetail);
}

TEST(MeasurementDetailFiguresTest, BinsRangesAndTheMeanBeatInterval)
{
    // Six values in three bins average in pairs, the first being (1 + 2) / 2 = 1.5. Fewer values
    // than bins come back as they are.
    EXPECT_EQ(binned({1, 2, 3, 4, 5, 6}, 3), (std::vector<float>{1.5f, 3.5f, 5.5f}));
    EXPECT_EQ(binned({1, 2}, 3), (std::vector<float>{1, 2}));
    const auto detail = testing::steadyPulseDetail();
    const auto range = rateRange(detail);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->least, 72.0f);
    EXPECT_EQ(range->greatest, 75.0f);
    // At 72 beats a minute a beat takes 60000 / 72 = 833.3 ms.
    EXPECT_NEAR(*meanBeatInterval(detail), 833.3, 0.1);
    EXPECT_FALSE(rateRange(MeasurementDetail{}));
    EXPECT_FALSE(meanBeatInterval(MeasurementDetail{}));
}

} // namespace
} // namespace lumitra::history
