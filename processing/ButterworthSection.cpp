#include "processing/ButterworthSection.h"

#include <cmath>
#include <numbers>

namespace lumitra {

ButterworthSection ButterworthSection::design(bool highPass, double cutoffHz, double sampleRate)
{
    const double omega = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double alpha = std::sin(omega) / std::numbers::sqrt2;
    const double cosine = std::cos(omega);
    const double a0 = 1.0 + alpha;
    ButterworthSection s;
    if (highPass) {
        s.b0 = (1.0 + cosine) / 2.0 / a0;
        s.b1 = -(1.0 + cosine) / a0;
    } else {
        s.b0 = (1.0 - cosine) / 2.0 / a0;
        s.b1 = (1.0 - cosine) / a0;
    }
    s.b2 = s.b0;
    s.a1 = -2.0 * cosine / a0;
    s.a2 = (1.0 - alpha) / a0;
    return s;
}

void ButterworthSection::run(std::span<double> values, bool backward) const
{
    History<double> h;
    if (backward) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            *it = step(h, *it);
    } else {
        for (double& value : values)
            value = step(h, value);
    }
}

void ButterworthSection::runFromFirstValue(std::span<double> values) const
{
    const double start = values.empty() ? 0.0 : values.front();
    History<double> h{start, start, 0.0, 0.0};
    // A low-pass passes the level through; a high-pass settles at 0.
    if (std::fabs(b0 + b1 + b2) > 1e-9)
        h.y1 = h.y2 = start;
    for (double& value : values)
        value = step(h, value);
}

} // namespace lumitra
