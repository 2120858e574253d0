/*
 * Designs a second-order low-pass or high-pass and applies it in place, one recursive step per
 * value. The history lives within one call, so a trace split over several calls starts afresh each
 * time.
 */
#include "processing/ButterworthSection.h"

#include <cmath>
#include <numbers>

namespace lumitra {
namespace {

struct History {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

inline void step(const ButterworthSection& s, History& h, double& value)
{
    const double y = s.b0 * value + s.b1 * h.x1 + s.b2 * h.x2 - s.a1 * h.y1 - s.a2 * h.y2;
    // The input is saved before value is overwritten, because the next two steps still read it.
    h.x2 = h.x1;
    h.x1 = value;
    h.y2 = h.y1;
    h.y1 = y;
    value = y;
}

} // namespace

ButterworthSection ButterworthSection::design(bool highPass, double cutoffHz, double sampleRate)
{
    const double omega = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    // The cutoff must stay below half the sample rate; just above it alpha turns negative and the
    // recursion grows without bound.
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
    History h;
    if (backward) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            step(*this, h, *it);
    } else {
        for (double& value : values)
            step(*this, h, value);
    }
}

void ButterworthSection::runFromFirstValue(std::span<double> values) const
{
    const double start = values.empty() ? 0.0 : values.front();
    // At a quarter of the rate, a low-pass has b0 + b1 + b2 = 1 + a1 + a2 = 1.172, so a constant
    // passes unchanged.
    History h{start, start, 0.0, 0.0};
    // A low-pass passes the level through; a high-pass settles at 0.
    if (std::fabs(b0 + b1 + b2) > 1e-9)
        h.y1 = h.y2 = start;
    for (double& value : values)
        step(*this, h, value);
}

} // namespace lumitra
