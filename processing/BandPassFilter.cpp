/*
 * Band-limits windows by running a high-pass and a low-pass section forward, then both backward.
 * filter() makes four sweeps over one window; filterTogether() takes four windows in two sweeps,
 * and sends windows handed to it singly through filter().
 */
#include "processing/BandPassFilter.h"

#include "processing/FourLanes.h"

namespace lumitra::processing {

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
    inGroupsOfFour(
        windows,
        [this](std::span<const std::span<double>> group, std::size_t) {
            const FourLanes lanes(group);
            // The low-pass takes each value as the high-pass hands it on, so
            // one sweep each way runs both sections.
            const std::size_t n = group.front().size();
            // The histories are declared inside this loop so that the backward sweep starts from
            // rest, as the forward one does. It must come second, since it works on what the
            // forward sweep stored.
            for (const bool backward : {false, true}) {
                ButterworthSection::History<DoublePair> high01, high23, low01, low23;
                for (std::size_t done = 0; done < n; ++done) {
                    const std::size_t i = backward ? n - 1 - done : done;
                    lanes.store(i, lowPass_.step(low01, highPass_.step(high01, lanes.first(i))),
                                lowPass_.step(low23, highPass_.step(high23, lanes.second(i))));
                }
            }
        },
        [&](std::size_t at) { filter(windows[at]); });
}

} // namespace lumitra::processing
