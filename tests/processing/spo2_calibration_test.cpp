/*
 * Checks the line that turns an SpO2 estimate into a calibrated value: reading + slope * (estimate
 * - estimate at the reading). The tests cover the line and its limits, the input for which no
 * calibration is made, and the choice of a slope from pairs of a calibration point and a later
 * reference.
 */
#include "processing/Spo2Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace lumitra::processing {
namespace {

TEST(Spo2Calibration, TheLinePassesThroughTheReadingWithTheGivenSlope)
{
    const auto offsetOnly = Spo2Calibration::from(97.0, 92.0);
    ASSERT_TRUE(offsetOnly);
    EXPECT_DOUBLE_EQ(offsetOnly->apply(92.0), 97.0);
    // The slope is 1 when none is given: 97 + (85 - 92) = 90.
    EXPECT_DOUBLE_EQ(offsetOnly->apply(85.0), 90.0);

    const auto steeper = Spo2Calibration::from(97.0, 92.0, 2.0);
    ASSERT_TRUE(steeper);
    EXPECT_DOUBLE_EQ(steeper->apply(92.0), 97.0);
    // 97 + 2 * (88 - 92) = 89.
    EXPECT_DOUBLE_EQ(steeper->apply(88.0), 89.0);
    // Never above 100 nor below 0, however far the estimate goes.
    EXPECT_DOUBLE_EQ(steeper->apply(99.0), 100.0);
    // The line itself gives 97 + 2 * (30 - 92) = -27 here, and 111 for the 99 above.
    EXPECT_DOUBLE_EQ(steeper->apply(30.0), 0.0);
}

TEST(Spo2Calibration, RefusesWhatIsNoReadingOrNoSlope)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double reading, estimate, slope;
    };
    for (const auto& c : std::vector<Case>{{0.0, 95, 1}, {-3, 95, 1}, {100.5, 95, 1}, {nan, 95, 1},
                                           {97, nan, 1}, {97, 95, 0}, {97, 95, -1}, {97, 95, nan}})
        EXPECT_FALSE(Spo2Calibration::from(c.reading, c.estimate, c.slope))
            << c.reading << " " << c.estimate << " " << c.slope;
    // A reading of exactly 100 is still accepted, as is a slope well below 1.
    EXPECT_TRUE(Spo2Calibration::from(100.0, 70.0, 0.1));
}

TEST(Spo2Calibration, BestSlopeIsTheCandidateNearestTheReferences)
{
    // The references fall twice as fast as the estimates, from two offsets.
    const std::vector<Spo2CalibrationPoint> points = {
        {97, 90, 88, 93}, {97, 90, 85, 87}, {98, 94, 92, 94}, {98, 94, 90, 90},
    };
    const std::vector<double> candidates = {0.5, 1.0, 2.0, 3.0};
    // Slope 2 meets all four references exactly; for the first point, 97 + 2 * (88 - 90) = 93.
    EXPECT_DOUBLE_EQ(*Spo2Calibration::bestSlope(points, candidates), 2.0);
    // Equal errors keep the first candidate.
    const std::vector<Spo2CalibrationPoint> flat = {{97, 90, 90, 97}};
    // The estimate doesn't move from 90, so any slope predicts 97 and all candidates tie.
    EXPECT_DOUBLE_EQ(*Spo2Calibration::bestSlope(flat, candidates), 0.5);
    EXPECT_FALSE(Spo2Calibration::bestSlope({}, candidates));
    EXPECT_FALSE(Spo2Calibration::bestSlope(points, {}));
    // A candidate that is no slope is passed over.
    const std::vector<double> withInvalid = {0.0, 1.0};
    EXPECT_DOUBLE_EQ(*Spo2Calibration::bestSlope(points, withInvalid), 1.0);
}

} // namespace
} // namespace lumitra::processing
