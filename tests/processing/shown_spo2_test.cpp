#include "processing/ShownSpo2.h"
#include "tuning/TuningRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumitra::processing {
namespace {

// The one rule for what a measurement shows of an SpO2 estimate, for each
// kind of row with and without a calibration for the camera.
TEST(ShownSpo2Test, ARowThatNeedsACalibrationShowsOnlyThroughOne)
{
    const auto calibration = Spo2Calibration::from(95, 97); // the clip read 95 where the camera read 97
    struct Case {
        const char* name;
        bool needsCalibration;
        std::optional<Spo2Calibration> calibration;
        std::optional<Spo2Withheld> withheld;
        bool calibrated;
        std::optional<float> shownOf97, shownOf90;
    };
    for (const auto& c : {
             Case{"shown as it is", false, std::nullopt, std::nullopt, false, 97.0f, 90.0f},
             Case{"needs one, has none", true, std::nullopt, Spo2Withheld::NeedsCalibration, false, std::nullopt, std::nullopt},
             Case{"needs one, has one", true, calibration, std::nullopt, true, 95.0f, 88.0f},
             Case{"shown as it is, calibrated all the same", false, calibration, std::nullopt, true, 95.0f, 88.0f},
         }) {
        SCOPED_TRACE(c.name);
        tuning::Spo2Tuning row;
        row.needsCalibration = c.needsCalibration;
        const ShownSpo2 shown = ShownSpo2::forRow(row, c.calibration);
        EXPECT_EQ(shown.withheld(), c.withheld);
        EXPECT_EQ(shown.calibrated(), c.calibrated);
        EXPECT_EQ(shown.of(97.0f), c.shownOf97);
        EXPECT_EQ(shown.of(90.0f), c.shownOf90);
        // No estimate is no value, calibrated or not.
        for (const float none : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
            EXPECT_EQ(shown.of(none), std::nullopt) << none;
    }
}

// What the evaluation scores and a calibration is made from: the estimate,
// whatever the row says.
TEST(ShownSpo2Test, TheEstimatesAreShownAsTheyCome)
{
    const ShownSpo2 shown = ShownSpo2::estimates();
    EXPECT_EQ(shown.withheld(), std::nullopt);
    EXPECT_FALSE(shown.calibrated());
    EXPECT_EQ(shown.of(71.5f), 71.5f);
    EXPECT_STREQ(spo2WithheldName(Spo2Withheld::NeedsCalibration), "needs-calibration");
}

} // namespace
} // namespace lumitra::processing
