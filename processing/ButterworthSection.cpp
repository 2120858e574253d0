#include "processing/ButterworthSection.h"

#include "processing/DoublePair.h"

#include <algorithm>
#include <array>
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
    constexpr std::size_t kLanes = 4;
    for (std::size_t first = 0; first < buffers.size(); first += kLanes) {
        const auto group = buffers.subspan(first, std::min(kLanes, buffers.size() - first));
        const std::size_t n = group.front().size();
        if (n == 0 || std::any_of(group.begin(), group.end(), [n](std::span<double> b) { return b.size() != n; })) {
            for (const auto buffer : group) {
                if (backward)
                    std::reverse(buffer.begin(), buffer.end());
                runFromFirstValue(buffer);
                if (backward)
                    std::reverse(buffer.begin(), buffer.end());
            }
            continue;
        }
        // A lane without a buffer of its own repeats the last one: it
        // computes the same values and writes them to the same place.
        std::array<double*, kLanes> lane{};
        for (std::size_t k = 0; k < kLanes; ++k)
            lane[k] = group[std::min(k, group.size() - 1)].data();
        const std::size_t start = backward ? n - 1 : 0;
        auto h01 = restingAt(DoublePair{lane[0][start], lane[1][start]});
        auto h23 = restingAt(DoublePair{lane[2][start], lane[3][start]});
        for (std::size_t done = 0; done < n; ++done) {
            const std::size_t i = backward ? n - 1 - done : done;
            const DoublePair v01 = step(h01, DoublePair{lane[0][i], lane[1][i]});
            const DoublePair v23 = step(h23, DoublePair{lane[2][i], lane[3][i]});
            lane[0][i] = v01[0];
            lane[1][i] = v01[1];
            lane[2][i] = v23[0];
            lane[3][i] = v23[1];
        }
    }
}

} // namespace lumitra
