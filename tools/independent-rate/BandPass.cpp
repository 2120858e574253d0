/*
 * Removes the straight-line trend from a copy of the samples, then runs a high-pass and a low-pass
 * section over it in both directions. The sections work in place and start from zero state on each
 * run. Both cutoffs must lie between zero and half the sample rate.
 */
#include "tools/independent-rate/BandPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumitra::tools::independent_rate {
namespace {

// One biquad section in direct form II transposed.
struct Biquad {
    double b0, b1, b2, a1, a2;

    void run(std::vector<double>& samples) const
    {
        double z1 = 0, z2 = 0;
        for (double& x : samples) {
            const double y = b0 * x + z1;
            // Needs the old z2 and the unfiltered x, so z2 is updated after it and x is
            // overwritten last.
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            x = y;
        }
    }
};

// The bilinear transform of a second-order Butterworth section (Q = 1/sqrt 2).
Biquad butterworth(double cutoffHz, double rate, bool highPass)
{
    const double omega = 2 * std::numbers::pi * cutoffHz / rate;
    const double alpha = std::sin(omega) / (2 * std::numbers::sqrt2 / 2);
    const double cosine = std::cos(omega);
    const double a0 = 1 + alpha;
    const double b1 = highPass ? -(1 + cosine) : 1 - cosine;
    // The high-pass numerator sums to zero, so a constant level is blocked; the low-pass passes it
    // with gain one.
    const double b0 = highPass ? (1 + cosine) / 2 : (1 - cosine) / 2;
    return {b0 / a0, b1 / a0, b0 / a0, -2 * cosine / a0, (1 - alpha) / a0};
}

void detrend(std::vector<double>& samples)
{
    const double n = static_cast<double>(samples.size());
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = static_cast<double>(i);
        sumX += x;
        sumY += samples[i];
        sumXX += x * x;
        sumXY += x * samples[i];
    }
    const double denominator = n * sumXX - sumX * sumX;
    // A single sample makes the denominator zero; the slope is then 0 and the sample becomes 0.
    // For 1, 3, 5 the slope is 12 / 6 = 2 and the intercept 1.
    const double slope = denominator != 0 ? (n * sumXY - sumX * sumY) / denominator : 0.0;
    const double intercept = (sumY - slope * sumX) / n;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] -= intercept + slope * static_cast<double>(i);
}

} // namespace

std::vector<double> bandPass(const std::vector<double>& samples, double rate, double lowHz, double highHz)
{
    std::vector<double> filtered = samples;
    if (filtered.empty())
        return filtered;
    detrend(filtered);
    const Biquad sections[] = {butterworth(lowHz, rate, true), butterworth(highHz, rate, false)};
    for (const auto& section : sections)
        section.run(filtered);
    // The second pass also squares the gain: about 0.71 at a section's cutoff becomes 0.5.
    std::reverse(filtered.begin(), filtered.end());
    for (const auto& section : sections)
        section.run(filtered);
    std::reverse(filtered.begin(), filtered.end());
    return filtered;
}

} // namespace lumitra::tools::independent_rate
