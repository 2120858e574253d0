#include "processing/LensLight.h"

#include <algorithm>

namespace lumitra::processing {
namespace {

constexpr double kDarkLevel = 20.0;        // a lit fingertip is far brighter in some channel
constexpr double kAbsentLevel = 2.0;       // a channel this dark carries nothing
constexpr double kSaturatedLevel = 254.5;  // a mean this high: the channel is clipped throughout
constexpr double kColourlessSpread = 0.05; // channels this near each other are no fingertip's
constexpr double kBareLightLevel = 200.0;  // colourless and this bright: light straight into the lens

} // namespace

std::optional<PulseCheck> lensLightProblem(const std::array<double, 3>& means)
{
    const auto [least, brightest] = std::minmax_element(means.begin(), means.end());
    if (*brightest < kDarkLevel)
        return PulseCheck::Dark;
    if (*brightest - *least < kColourlessSpread * *brightest)
        return *least >= kBareLightLevel ? PulseCheck::Clipped : PulseCheck::NoFinger;
    const bool everyLitChannelClipped =
        std::all_of(means.begin(), means.end(), [](double mean) { return mean < kAbsentLevel || mean >= kSaturatedLevel; });
    if (everyLitChannelClipped)
        return PulseCheck::Clipped;
    return std::nullopt;
}

} // namespace lumitra::processing
