#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumitra::tools::independent_rate {

// The colour levels of a stretch of recording, each sample at its own time
// (seconds, increasing); a colour may be left empty.
struct ColourLevels {
    std::vector<double> seconds;
    std::vector<double> green;
    std::vector<double> red;
};

struct IndependentRate {
    std::optional<double> rate;     // beats a minute, from the spectrum
    std::optional<double> beatRate; // beats a minute, from counting beats over the same samples
    std::string colour;             // "green" or "red"; empty without a rate
    double peakShare = 0;           // of the band's power, within 0.1 Hz of the peak
    bool halved = false;            // the peak was a second harmonic: half its frequency won
};

// A plain heart rate, kept apart from the product's estimators, to hold them
// against: each colour resampled to 30 a second, band-passed 0.7-3.5 Hz
// (42-210 bpm), Welch's spectrum with 10 s segments; the colour whose peak
// holds the larger share of its band's power gives the rate. A peak at half
// the frequency with at least half the power wins (the pulse's second
// harmonic is often the stronger). The beats of that colour's band-passed
// level (no two closer than 0.6 of the spectrum's period), counted over the
// same samples, give a second rate to check it by: a spectrum's peak can be a
// sideband of an irregular pulse where the beats are not.
// No rate with under 5 s of samples or without a colour that moves.
IndependentRate independentRate(const ColourLevels& levels);

} // namespace lumitra::tools::independent_rate
