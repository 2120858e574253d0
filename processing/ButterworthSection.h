#pragma once

#include <span>

namespace lumitra {

// One second-order Butterworth section (Q = 1/sqrt 2, bilinear transform),
// run over a whole buffer in place.
struct ButterworthSection {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    static ButterworthSection design(bool highPass, double cutoffHz, double sampleRate);

    // From rest; backward runs from the last value to the first.
    void run(std::span<double> values, bool backward) const;
    // As if the first value had always been there, which keeps the opening
    // transient small.
    void runFromFirstValue(std::span<double> values) const;
};

} // namespace lumitra
