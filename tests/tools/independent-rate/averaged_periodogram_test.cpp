/*
 * Holds averagedPeriodogram against a slow reference on noisy sines of several lengths and bin
 * counts, and demands equal doubles, not close ones. The reference therefore has to keep its order
 * of arithmetic: a rewrite that is equal on paper can differ in the last bit and fail. A second
 * test fixes the shortest input that gives a spectrum.
 */
#include "tools/independent-rate/AveragedPeriodogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace lumitra::tools::independent_rate {
namespace {

// Welch's spectrum worked one bin and one segment at a time, the plain way:
// the spectrum works bins side by side and must give these same bits.
std::vector<double> plainPower(const std::vector<double>& samples, double rate, double segmentSeconds, double lowHz,
                               double highHz, double stepHz)
{
    // At 30 samples a second and 10-second segments the length is 300 and the hop 150: 1234
    // samples give seven segments, starting at 0 to 900, and the last 34 samples go unused. With
    // 200 samples the one segment is the whole input.
    const std::size_t length = std::min(samples.size(), static_cast<std::size_t>(std::lround(segmentSeconds * rate)));
    const std::size_t hop = std::max<std::size_t>(1, length / 2);
    std::vector<double> window(length);
    for (std::size_t i = 0; i < length; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length - 1));
    // The 1e-9 keeps the top bin when the division falls just short of a whole number: 0.7 to 3.5
    // Hz in steps of 0.005 is 560 steps, so 561 bins.
    const auto bins = static_cast<std::size_t>(std::floor((highHz - lowHz) / stepHz + 1e-9)) + 1;
    std::vector<double> power(bins, 0.0);
    int segments = 0;
    for (std::size_t start = 0; start + length <= samples.size(); start += hop) {
        ++segments;
        for (std::size_t bin = 0; bin < bins; ++bin) {
            const double omega = 2 * std::numbers::pi * (lowHz + stepHz * static_cast<double>(bin)) / rate;
            const double stepRe = std::cos(omega), stepIm = -std::sin(omega);
            double phaseRe = 1, phaseIm = 0, re = 0, im = 0;
            for (std::size_t i = 0; i < length; ++i) {
                const double value = samples[start + i] * window[i];
                re += value * phaseRe;
                im += value * phaseIm;
                // Turns the phase by one sample instead of calling cos and sin each time; the old
                // phaseRe is still needed for phaseIm, hence the temporary.
                const double turnedRe = phaseRe * stepRe - phaseIm * stepIm;
                phaseIm = phaseRe * stepIm + phaseIm * stepRe;
                phaseRe = turnedRe;
            }
            power[bin] += re * re + im * im;
        }
    }
    // `segments` is at least 1 here: the length is never more than the number of samples, so the
    // segment at 0 always counts.
    for (double& each : power)
        each /= segments;
    return power;
}

TEST(AveragedPeriodogram, GivesThePlainSpectrumBitForBit)
{
    std::mt19937 generator(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    struct Case {
        const char* what;
        std::size_t samples;
        double highHz; // bins: a whole number of blocks or not
    };
    for (const Case& each : {Case{"several segments, a part block at the top", 1234, 3.5},
                             Case{"one segment shorter than ten seconds", 200, 3.5},
                             Case{"a whole number of blocks of bins", 900, 0.7 + 0.005 * 15}}) {
        SCOPED_TRACE(each.what);
        std::vector<double> samples(each.samples);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(2 * std::numbers::pi * 1.3 * static_cast<double>(i) / 30.0) + 0.3 * noise(generator);
        const Spectrum spectrum = averagedPeriodogram(samples, 30.0, 10.0, 0.7, each.highHz, 0.005, 5.0);
        const auto plain = plainPower(samples, 30.0, 10.0, 0.7, each.highHz, 0.005);
        ASSERT_EQ(spectrum.power.size(), plain.size());
        for (std::size_t bin = 0; bin < plain.size(); ++bin)
            ASSERT_EQ(spectrum.power[bin], plain[bin]) << "bin " << bin;
    }
}

TEST(AveragedPeriodogram, IsEmptyBelowTheShortestLength)
{
    // 5 seconds at 30 a second are 150 samples: 149 is one too few, 150 just enough.
    EXPECT_TRUE(averagedPeriodogram(std::vector<double>(149, 1.0), 30.0, 10.0, 0.7, 3.5, 0.005, 5.0).power.empty());
    EXPECT_FALSE(averagedPeriodogram(std::vector<double>(150, 1.0), 30.0, 10.0, 0.7, 3.5, 0.005, 5.0).power.empty());
}

} // namespace
} // namespace lumitra::tools::independent_rate
