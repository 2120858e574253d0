/*
 * Computes the coefficients of a second-order low-pass or high-pass section and filters buffers
 * with it in place, forward or backward. Each run builds a fresh history, either zero or settled
 * at the first value it meets, and feeds the values through step() one by one, so nothing carries
 * over between calls. The run over several buffers filters four at a time as two pairs of lanes
 * and leaves the others to the single-buffer run.
 */
#include "processing/ButterworthSection.h"

#include "processing/FourLanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumitra::processing {

ButterworthSection ButterworthSection::design(bool highPass, double cutoffHz, double sampleRate)
{
    const double omega = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double alpha = std::sin(omega) / std::numbers::sqrt2;
    const double cosine = std::cos(omega);
    // Every coefficient is divided by a0, so step() needs no division. For a high-pass b0 + b1 +
    // b2 cancels to 0 but for rounding, which is how restingAt() tells the two kinds apart.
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

template <typename T>
ButterworthSection::History<T> ButterworthSection::restingAt(T start) const
{
    History<T> h{start, start, T{}, T{}};
    // A low-pass passes the level through; a high-pass settles at 0.
    if (std::fabs(b0 + b1 + b2) > 1e-9)
        h.y1 = h.y2 = start;
    return h;
}

void ButterworthSection::runFromFirstValue(std::span<double> values) const
{
    History<double> h = restingAt(values.empty() ? 0.0 : values.front());
    for (double& value : values)
        value = step(h, value);
}

void ButterworthSection::runFromFirstValue(std::span<const std::span<double>> buffers, bool backward) const
{
    inGroupsOfFour(
        buffers,
        [&](std::span<const std::span<double>> group, std::size_t) {
            const std::size_t n = group.front().size();
            // An empty group has no value to rest at, and n - 1 would wrap around.
            if (n == 0)
                return;
            const FourLanes lanes(group);
            const std::size_t start = backward ? n - 1 : 0;
            auto h01 = restingAt(lanes.first(start));
            auto h23 = restingAt(lanes.second(start));
            for (std::size_t done = 0; done < n; ++done) {
                const std::size_t i = backward ? n - 1 - done : done;
                lanes.store(i, step(h01, lanes.first(i)), step(h23, lanes.second(i)));
            }
        },
        [&](std::size_t at) {
            const std::span<double> buffer = buffers[at];
            // Reversed, the buffer gives its last value first to the forward run; the second
            // reversal restores the order.
            if (backward)
                std::reverse(buffer.begin(), buffer.end());
            runFromFirstValue(buffer);
            if (backward)
                std::reverse(buffer.begin(), buffer.end());
        });
}

} // namespace lumitra::processing
