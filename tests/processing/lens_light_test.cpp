#include "processing/LensLight.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumitra::processing {
namespace {

// Fingertips as cameras show them pass, however their colours are balanced
// (red near the top with green gone; green above red, as one phone's white
// balance gives; all three low but apart); a picture that is too dark,
// colourless or clipped throughout does not, and says which.
TEST(LensLightTest, NamesWhatIsNoFingertipsLight)
{
    struct Case {
        std::array<double, 3> means;
        std::optional<PulseCheck> expected;
    };
    for (const auto& [means, expected] : std::vector<Case>{
             {{245, 0, 30}, std::nullopt},
             {{255, 63, 0}, std::nullopt},  // red clipped, green carries the pulse
             {{40, 89, 49}, std::nullopt},  // green above red
             {{64, 59, 53}, std::nullopt},  // channels 17 % apart
             {{21, 5, 3}, std::nullopt},    // dim but lit
             {{15, 10, 8}, PulseCheck::Dark},
             {{0, 0, 0}, PulseCheck::Dark},
             {{124, 122, 125}, PulseCheck::NoFinger},
             {{60, 60, 60}, PulseCheck::NoFinger},
             {{248.5, 248.5, 248.5}, PulseCheck::Clipped}, // a bare light
             {{255, 255, 255}, PulseCheck::Clipped},
             {{255, 1, 0}, PulseCheck::Clipped},           // pressed on the torch: red clipped, nothing else lit
         }) {
        const auto problem = lensLightProblem(means);
        const auto name = [](std::optional<PulseCheck> check) { return check ? pulseCheckName(*check) : "fingertip"; };
        EXPECT_EQ(std::string(name(problem)), name(expected)) << means[0] << "," << means[1] << "," << means[2];
    }
}

} // namespace
} // namespace lumitra::processing
