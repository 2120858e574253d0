#include "processing/BandPassFilter.h"

#include <cmath>
#include <numbers>

namespace lumitra {
namespace {

// Bilinear-transform Butterworth sections (Q = 1/sqrt 2).
void design(double cutoffHz, double sampleRate, bool highPass, double& b0, double& b1, double& b2, double& a1,
            double& a2)
{
    const double omega = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double alpha = std::sin(omega) / std::numbers::sqrt2;
    const double cosine = std::cos(omega);
    const double a0 = 1.0 + alpha;
    if (highPass) {
        b0 = (1.0 + cosine) / 2.0 / a0;
        b1 = -(1.0 + cosine) / a0;
    } else {
        b0 = (1.0 - cosine) / 2.0 / a0;
        b1 = (1.0 - cosine) / a0;
    }
    b2 = b0;
    a1 = -2.0 * cosine / a0;
    a2 = (1.0 - alpha) / a0;
}

} // namespace

BandPassFilter::BandPassFilter(double lowHz, double highHz, double sampleRate)
{
    design(lowHz, sampleRate, true, highPass_.b0, highPass_.b1, highPass_.b2, highPass_.a1, highPass_.a2);
    design(highHz, sampleRate, false, lowPass_.b0, lowPass_.b1, lowPass_.b2, lowPass_.a1, lowPass_.a2);
}

void BandPassFilter::Biquad::run(std::span<double> values, bool backward) const
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const auto step = [&](double& value) {
        const double y = b0 * value + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = value;
        y2 = y1;
        y1 = y;
        value = y;
    };
    if (backward) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            step(*it);
    } else {
        for (double& value : values)
            step(value);
    }
}

void BandPassFilter::filter(std::span<double> values) const
{
    highPass_.run(values, false);
    lowPass_.run(values, false);
    highPass_.run(values, true);
    lowPass_.run(values, true);
}

} // namespace lumitra
