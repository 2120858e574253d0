#pragma once

#include <vector>

namespace lumitra::cli {

// A short fingertip trace built into the command, for trying the
// estimators without a recording: mean red, green and blue per frame at 15
// frames a second, with a pulse of the given rate.
struct ColourTrace {
    std::vector<float> red, green, blue;
};

ColourTrace builtInPulseTrace(double heartrateBpm, double seconds);

} // namespace lumitra::cli
