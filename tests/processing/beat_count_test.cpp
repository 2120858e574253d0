#include "processing/BeatCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::processing {
namespace {

struct CountCase {
    std::string name;
    std::vector<double> beatFrames;
    double bpm;
    bool complete;
};

class BeatCountCases : public ::testing::TestWithParam<CountCase> {};

// At 15 frames a second a beat every 12 frames is 75 bpm; a missed beat or a
// notch counted as one breaks the count, a breath's swing does not.
TEST_P(BeatCountCases, CountsTheRateAndSaysWhetherEveryBeatIsThere)
{
    const auto& param = GetParam();
    const BeatCount count = countBeats(param.beatFrames, 15.0);
    EXPECT_NEAR(count.bpm, param.bpm, 0.01);
    EXPECT_EQ(count.complete, param.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Beats, BeatCountCases,
    ::testing::Values(CountCase{"even", {0, 12, 24, 36, 48, 60}, 75.0, true},
                      CountCase{"swingingWithABreath", {0, 9, 19, 31, 44, 55, 64}, 60.0 * 15.0 * 6 / 64, true},
                      CountCase{"oneMissed", {0, 12, 24, 48, 60, 72}, 60.0 * 15.0 * 5 / 72, false},
                      CountCase{"oneDoubled", {0, 12, 24, 30, 36, 48, 60}, 90.0, false},
                      CountCase{"tooFewToCount", {0, 12, 24, 36}, 0.0, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lumitra::processing
