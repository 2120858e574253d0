#include "tools/independent-rate/AveragedPeriodogram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumitra::tools::independent_rate {
namespace {

// Two doubles side by side: each lane is one bin and goes through the
// same operations, in the same order, as a bin worked alone.
using Pair = double __attribute__((vector_size(16)));

constexpr std::size_t kPairs = 4;
constexpr std::size_t kBlock = 2 * kPairs; // bins worked together

// The phasors e^(-i omega n) of one block of bins at each sample of a
// segment, turned one sample at a time. They are the same for every
// segment, so they are turned once and read by all.
struct Phasors {
    Pair re[kPairs];
    Pair im[kPairs];
};

void turnPhasors(const Spectrum& spectrum, std::size_t firstBin, double rate, std::vector<Phasors>& out)
{
    Pair stepRe[kPairs], stepIm[kPairs], phaseRe[kPairs], phaseIm[kPairs];
    for (std::size_t p = 0; p < kPairs; ++p) {
        for (std::size_t lane = 0; lane < 2; ++lane) {
            const double omega = 2 * std::numbers::pi * spectrum.frequency(firstBin + 2 * p + lane) / rate;
            stepRe[p][lane] = std::cos(omega);
            stepIm[p][lane] = -std::sin(omega);
        }
        phaseRe[p] = Pair{1, 1};
        phaseIm[p] = Pair{0, 0};
    }
    for (Phasors& at : out) {
#pragma GCC unroll 4
        for (std::size_t p = 0; p < kPairs; ++p) {
            at.re[p] = phaseRe[p];
            at.im[p] = phaseIm[p];
            const Pair turnedRe = phaseRe[p] * stepRe[p] - phaseIm[p] * stepIm[p];
            phaseIm[p] = phaseRe[p] * stepIm[p] + phaseIm[p] * stepRe[p];
            phaseRe[p] = turnedRe;
        }
    }
}

} // namespace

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

    // Each segment's windowed samples, one after the other.
    std::vector<double> windowed;
    for (std::size_t start = 0; start + length <= samples.size(); start += hop)
        for (std::size_t i = 0; i < length; ++i)
            windowed.push_back(samples[start + i] * window[i]);
    const std::size_t segments = windowed.size() / length;

    // The last block's bins past the spectrum are worked and left out.
    std::vector<double> power((bins + kBlock - 1) / kBlock * kBlock, 0.0);
    std::vector<Phasors> phasors(length);
    for (std::size_t firstBin = 0; firstBin < bins; firstBin += kBlock) {
        turnPhasors(spectrum, firstBin, rate, phasors);
        for (std::size_t segment = 0; segment < segments; ++segment) {
            const double* values = windowed.data() + segment * length;
            Pair re[kPairs] = {}, im[kPairs] = {};
            for (std::size_t i = 0; i < length; ++i) {
                const Pair value = Pair{values[i], values[i]};
#pragma GCC unroll 4
                for (std::size_t p = 0; p < kPairs; ++p) {
                    re[p] += value * phasors[i].re[p];
                    im[p] += value * phasors[i].im[p];
                }
            }
            for (std::size_t p = 0; p < kPairs; ++p) {
                const Pair segmentPower = re[p] * re[p] + im[p] * im[p];
                power[firstBin + 2 * p] += segmentPower[0];
                power[firstBin + 2 * p + 1] += segmentPower[1];
            }
        }
    }
    power.resize(bins);
    for (double& each : power)
        each /= static_cast<double>(segments);
    spectrum.power = std::move(power);
    return spectrum;
}

} // namespace lumitra::tools::independent_rate
