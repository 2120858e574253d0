#pragma once

#include <vector>

namespace lumitra::tools::independent_rate {

// Welch's power spectrum: Hann-windowed segments of `segmentSeconds` with
// half of each overlapping the next, their powers averaged, at the
// frequencies from `lowHz` to `highHz` in steps of `stepHz` (the transform
// evaluated at each, as a long zero-padding would).
struct Spectrum {
    double lowHz = 0;
    double stepHz = 0;
    std::vector<double> power;

    double frequency(std::size_t bin) const { return lowHz + stepHz * static_cast<double>(bin); }
};

// Empty when the samples are shorter than one segment (then one segment is
// the whole of them, if `shortestSeconds` are there).
Spectrum averagedPeriodogram(const std::vector<double>& samples, double rate, double segmentSeconds, double lowHz,
                               double highHz, double stepHz, double shortestSeconds);

} // namespace lumitra::tools::independent_rate
