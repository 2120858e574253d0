/*
 * Feeds per-frame colour and pulse values, SpO2 values and an estimate into the trace store and
 * reads them back. The lists must grow independently and in arrival order. A reset must leave the
 * store ready for new values, even when the settings hold no tuning.
 */
#include "measurement/MeasurementTraces.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

namespace lumitra::measurement {
namespace {

TEST(DataTest, StartsEmptyAndKeepsFramesInOrder)
{
    const auto settings = testing::makeSettings({{"neededValidHeartrate", 5}}, {{"neededValidSpo2", 2}});
    MeasurementTraces data(settings);
    EXPECT_TRUE(data.rawRedValues().empty());
    EXPECT_TRUE(data.heartrateEstimates().empty());

    // The offsets keep the traces apart: frame 1 gives 1, 11, 21 and 31, so a pulse value landing
    // in the red list would show below.
    for (float frame : {1.0f, 2.0f, 3.0f}) {
        data.addRedValue(frame);
        data.addGreenValue(frame + 10);
        data.addBlueValue(frame + 20);
        data.addPulseValue(frame + 30);
    }
    EXPECT_EQ(data.rawRedValues(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(data.pulseValues(), (std::vector<float>{31, 32, 33}));
    EXPECT_TRUE(data.spo2Values().empty());
    EXPECT_TRUE(data.heartrateValues().empty());

    // more values than needed are all kept
    for (float value : {95.0f, 96.0f, 97.0f})
        data.addSpo2Value(value);
    EXPECT_EQ(data.spo2Values().size(), 3u);

    processing::HeartrateEstimate estimate;
    estimate.values.resize(205);
    data.addHeartrateEstimate(estimate);
    EXPECT_EQ(data.heartrateEstimates().size(), 1u);

    data.reset();
    EXPECT_TRUE(data.rawBlueValues().empty());
    EXPECT_TRUE(data.spo2Values().empty());
    EXPECT_TRUE(data.heartrateEstimates().empty());
}

TEST(DataTest, ResetWithoutSettingsGivesUsableLists)
{
    // Default settings carry none of the tuning the first test supplies, so reset must cope
    // without it.
    const tuning::TuningSettings none;
    MeasurementTraces data(none);
    data.reset();
    data.addHeartrateValue(70);
    EXPECT_EQ(data.heartrateValues().size(), 1u);
}

} // namespace
} // namespace lumitra::measurement
