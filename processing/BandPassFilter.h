#pragma once

#include "processing/ButterworthSection.h"

#include <span>

namespace lumitra::processing {

// A second-order Butterworth high-pass followed by a second-order low-pass,
// run forward and then backward over a whole window so that the pulse keeps
// its phase (beat times do not shift). Filters in place.
class BandPassFilter {
public:
    BandPassFilter(double lowHz, double highHz, double sampleRate);

    // `values` should have its mean removed; the filter starts from rest.
    void filter(std::span<double> values) const;
    // Each window as filter() alone would leave it, to the last bit. Windows
    // of one length run side by side: one recurrence's adds need not wait on
    // the others'.
    void filterTogether(std::span<const std::span<double>> windows) const;

private:
    ButterworthSection highPass_;
    ButterworthSection lowPass_;
};

} // namespace lumitra::processing
