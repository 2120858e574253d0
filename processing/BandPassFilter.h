#pragma once

#include <span>

namespace lumitra {

// A second-order Butterworth high-pass followed by a second-order low-pass,
// run forward and then backward over a whole window so that the pulse keeps
// its phase (beat times do not shift). Filters in place.
class BandPassFilter {
public:
    BandPassFilter(double lowHz, double highHz, double sampleRate);

    // `values` should have its mean removed; the filter starts from rest.
    void filter(std::span<double> values) const;

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        void run(std::span<double> values, bool backward) const;
    };
    Biquad highPass_;
    Biquad lowPass_;
};

} // namespace lumitra
