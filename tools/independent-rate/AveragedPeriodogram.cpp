#include "tools/independent-rate/AveragedPeriodogram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumitra::tools::independent_rate {

Spectrum averagedPeriodogram(const std::vector<double>& samples, double rate, double segmentSeconds, double lowHz,
                       double highHz, double stepHz, double shortestSeconds)
{
    Spectrum spectrum;
    const auto shortest = static_cast<std::size_t>(std::ceil(shortestSeconds * rate));
    if (samples.size() < std::max<std::size_t>(shortest, 4))
        return spectrum;
    const std::size_t length = std::min(samples.size(), static_cast<std::size_t>(std::lround(segmentSeconds * rate)));
    const std::size_t hop = std::max<std::size_t>(1, length / 2);
    std::vector<double> window(length);
    for (std::size_t i = 0; i < length; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length - 1));
    const auto bins = static_cast<std::size_t>(std::floor((highHz - lowHz) / stepHz + 1e-9)) + 1;
    spectrum.lowHz = lowHz;
    spectrum.stepHz = stepHz;
    spectrum.power.assign(bins, 0.0);
    int segments = 0;
    for (std::size_t start = 0; start + length <= samples.size(); start += hop) {
        ++segments;
        for (std::size_t bin = 0; bin < bins; ++bin) {
            // The phasor e^(-i omega n), turned one sample at a time.
            const double omega = 2 * std::numbers::pi * spectrum.frequency(bin) / rate;
            const double stepRe = std::cos(omega), stepIm = -std::sin(omega);
            double phaseRe = 1, phaseIm = 0, re = 0, im = 0;
            for (std::size_t i = 0; i < length; ++i) {
                const double value = samples[start + i] * window[i];
                re += value * phaseRe;
                im += value * phaseIm;
                const double turnedRe = phaseRe * stepRe - phaseIm * stepIm;
                phaseIm = phaseRe * stepIm + phaseIm * stepRe;
                phaseRe = turnedRe;
            }
            spectrum.power[bin] += re * re + im * im;
        }
    }
    for (double& power : spectrum.power)
        power /= segments;
    return spectrum;
}

} // namespace lumitra::tools::independent_rate
