#pragma once

#include <vector>

namespace lumitra::tools::independent_rate {

// A Butterworth band-pass: a second-order high-pass at `lowHz` and a
// second-order low-pass at `highHz`, run forward and then backward, so that
// the pulse keeps its timing (no phase shift). The samples are taken at
// `rate` a second; a straight line fitted to them is taken off first.
std::vector<double> bandPass(const std::vector<double>& samples, double rate, double lowHz, double highHz);

} // namespace lumitra::tools::independent_rate
