#include "processing/BandPassFilter.h"

#include "processing/DoublePair.h"

#include <algorithm>
#include <array>

namespace lumitra {

BandPassFilter::BandPassFilter(double lowHz, double highHz, double sampleRate)
    : highPass_(ButterworthSection::design(true, lowHz, sampleRate)),
      lowPass_(ButterworthSection::design(false, highHz, sampleRate))
{
}

void BandPassFilter::filter(std::span<double> values) const
{
    highPass_.run(values, false);
    lowPass_.run(values, false);
    highPass_.run(values, true);
    lowPass_.run(values, true);
}

void BandPassFilter::filterTogether(std::span<const std::span<double>> windows) const
{
    constexpr std::size_t kLanes = 4;
    for (std::size_t first = 0; first < windows.size(); first += kLanes) {
        const auto group = windows.subspan(first, std::min(kLanes, windows.size() - first));
        const std::size_t n = group.front().size();
        if (std::any_of(group.begin(), group.end(), [n](std::span<double> w) { return w.size() != n; })) {
            for (const auto window : group)
                filter(window);
            continue;
        }
        // A lane without a window of its own repeats the last one: it
        // computes the same values and writes them to the same place.
        std::array<double*, kLanes> lane{};
        for (std::size_t k = 0; k < kLanes; ++k)
            lane[k] = group[std::min(k, group.size() - 1)].data();
        // The low-pass takes each value as the high-pass hands it on, so one
        // sweep each way runs both sections.
        const auto sweep = [&](std::size_t i, auto& high01, auto& high23, auto& low01, auto& low23) {
            DoublePair v01 = {lane[0][i], lane[1][i]}, v23 = {lane[2][i], lane[3][i]};
            v01 = lowPass_.step(low01, highPass_.step(high01, v01));
            v23 = lowPass_.step(low23, highPass_.step(high23, v23));
            lane[0][i] = v01[0];
            lane[1][i] = v01[1];
            lane[2][i] = v23[0];
            lane[3][i] = v23[1];
        };
        ButterworthSection::History<DoublePair> high01, high23, low01, low23;
        for (std::size_t i = 0; i < n; ++i)
            sweep(i, high01, high23, low01, low23);
        high01 = high23 = low01 = low23 = {};
        for (std::size_t i = n; i-- > 0;)
            sweep(i, high01, high23, low01, low23);
    }
}

} // namespace lumitra
