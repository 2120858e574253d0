#include "tools/independent-rate/IndependentRate.h"

#include "tools/independent-rate/BandPass.h"
#include "tools/independent-rate/BeatCount.h"
#include "tools/independent-rate/AveragedPeriodogram.h"

#include <algorithm>
#include <cmath>

namespace lumitra::tools::independent_rate {
namespace {

constexpr double kRate = 30.0;          // samples a second after resampling
constexpr double kLowHz = 0.7;          // 42 bpm
constexpr double kHighHz = 3.5;         // 210 bpm
constexpr double kSegmentSeconds = 10.0;
constexpr double kShortestSeconds = 5.0;
constexpr double kStepHz = 0.005;       // 0.3 bpm between the spectrum's frequencies
constexpr double kPeakHalfWidthHz = 0.1;
constexpr double kHalfPowerShare = 0.5; // of the peak's, for half its frequency to win
constexpr double kShortestBeatShare = 0.6; // of the spectrum's period, between two beats

// The colour at `kRate` a second from the first sample's time to the last,
// joining neighbours by straight lines.
std::vector<double> resampled(const std::vector<double>& seconds, const std::vector<double>& level)
{
    std::vector<double> samples;
    if (seconds.size() < 2 || level.size() != seconds.size())
        return samples;
    std::size_t next = 1;
    for (double t = seconds.front(); t <= seconds.back(); t += 1.0 / kRate) {
        while (next + 1 < seconds.size() && seconds[next] < t)
            ++next;
        const double span = seconds[next] - seconds[next - 1];
        const double share = span > 0 ? std::clamp((t - seconds[next - 1]) / span, 0.0, 1.0) : 0.0;
        samples.push_back(level[next - 1] + share * (level[next] - level[next - 1]));
    }
    return samples;
}

bool moves(const std::vector<double>& samples)
{
    if (samples.empty())
        return false;
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    return *highest - *lowest > 1e-6;
}

// The bin of the largest power; with none, the spectrum's size.
std::size_t peakBin(const Spectrum& spectrum, std::size_t from, std::size_t to)
{
    std::size_t best = spectrum.power.size();
    for (std::size_t bin = from; bin < std::min(to, spectrum.power.size()); ++bin)
        if (best == spectrum.power.size() || spectrum.power[bin] > spectrum.power[best])
            best = bin;
    return best;
}

// The peak's frequency between bins, from a parabola through its neighbours.
double refinedFrequency(const Spectrum& spectrum, std::size_t bin)
{
    if (bin == 0 || bin + 1 >= spectrum.power.size())
        return spectrum.frequency(bin);
    const double left = spectrum.power[bin - 1], middle = spectrum.power[bin], right = spectrum.power[bin + 1];
    const double curvature = left - 2 * middle + right;
    const double offset = curvature != 0 ? 0.5 * (left - right) / curvature : 0.0;
    return spectrum.frequency(bin) + std::clamp(offset, -0.5, 0.5) * spectrum.stepHz;
}

struct ColourPeak {
    std::vector<double> pulse; // the band-passed level
    Spectrum spectrum;
    std::size_t bin = 0;
    double share = 0;
};

std::optional<ColourPeak> peakOf(const std::vector<double>& samples)
{
    if (!moves(samples))
        return std::nullopt;
    ColourPeak peak;
    peak.pulse = bandPass(samples, kRate, kLowHz, kHighHz);
    peak.spectrum = averagedPeriodogram(peak.pulse, kRate, kSegmentSeconds, kLowHz, kHighHz, kStepHz, kShortestSeconds);
    if (peak.spectrum.power.empty())
        return std::nullopt;
    peak.bin = peakBin(peak.spectrum, 0, peak.spectrum.power.size());
    double total = 0, near = 0;
    const auto halfWidth = static_cast<std::size_t>(std::lround(kPeakHalfWidthHz / kStepHz));
    for (std::size_t bin = 0; bin < peak.spectrum.power.size(); ++bin) {
        total += peak.spectrum.power[bin];
        if (bin + halfWidth >= peak.bin && bin <= peak.bin + halfWidth)
            near += peak.spectrum.power[bin];
    }
    if (!(total > 0))
        return std::nullopt;
    peak.share = near / total;
    return peak;
}

} // namespace

IndependentRate independentRate(const ColourLevels& levels)
{
    IndependentRate result;
    std::optional<ColourPeak> chosen;
    for (const auto& [name, level] : {std::pair{"green", &levels.green}, std::pair{"red", &levels.red}}) {
        auto peak = peakOf(resampled(levels.seconds, *level));
        if (peak && (!chosen || peak->share > chosen->share)) {
            chosen = std::move(peak);
            result.colour = name;
        }
    }
    if (!chosen)
        return result;
    const Spectrum& spectrum = chosen->spectrum;
    double frequency = refinedFrequency(spectrum, chosen->bin);
    // The second-harmonic check: a real peak near half the frequency, with
    // enough power, is the pulse.
    const double half = frequency / 2;
    if (half >= kLowHz) {
        const auto toBin = [&](double hz) {
            return static_cast<std::size_t>(std::max(0.0, std::round((hz - spectrum.lowHz) / spectrum.stepHz)));
        };
        const std::size_t from = toBin(half - kPeakHalfWidthHz), to = toBin(half + kPeakHalfWidthHz) + 1;
        const std::size_t bin = peakBin(spectrum, from, to);
        const bool isPeak = bin < spectrum.power.size() && bin > 0 && bin + 1 < spectrum.power.size() &&
                            spectrum.power[bin] >= spectrum.power[bin - 1] && spectrum.power[bin] >= spectrum.power[bin + 1];
        if (isPeak && spectrum.power[bin] >= kHalfPowerShare * spectrum.power[chosen->bin]) {
            frequency = refinedFrequency(spectrum, bin);
            result.halved = true;
        }
    }
    result.rate = 60.0 * frequency;
    result.peakShare = chosen->share;
    // A pulse with a strong harmonic has a second maximum within each beat;
    // beats closer than 0.6 of the spectrum's period are not counted apart.
    const double shortestBeat = std::max(1.0 / kHighHz, kShortestBeatShare * 60.0 / *result.rate);
    result.beatRate = countBeats(chosen->pulse, kRate, shortestBeat).rate;
    return result;
}

} // namespace lumitra::tools::independent_rate
