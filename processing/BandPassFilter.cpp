/*
 * Runs two fixed filter sections over the caller's buffer in both directions, so the delay of the
 * forward passes is undone by the backward ones.
 */
#include "processing/BandPassFilter.h"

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

} // namespace lumitra
