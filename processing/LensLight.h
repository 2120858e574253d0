#pragma once

#include "processing/PulseCheck.h"

#include <array>
#include <optional>

namespace lumitra::processing {

// What the mean red, green and blue levels of the newest frames say before
// any pulse is looked for: too dark, clipped, or not a fingertip at all.
// Blood tints a lit fingertip, so its channels lie far apart (in every second
// of the recordings at hand by 15 % of the brightest one or more), while a
// grey scene or a bare light gives all three nearly alike. None for the
// light of a fingertip.
std::optional<PulseCheck> lensLightProblem(const std::array<double, 3>& means);

} // namespace lumitra::processing
