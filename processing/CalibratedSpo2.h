#pragma once

#include "processing/BandPassFilter.h"

#include <span>
#include <vector>

namespace lumitra::processing {

// How the pulsatile parts are measured: the spread of each band-passed trace,
// or only the part that moves with the clearer of the two pulses (red near
// saturation carries more noise than pulse, and the spread counts the noise).
enum class RedSwing { Spread, AlongPulse };

struct CalibratedSpo2Settings {
    double framesPerSecond = 15.0;
    int windowFrames = 90;
    double calibrationA = 100.0; // SpO2 = A - B x R
    double calibrationB = 5.0;   // B > 0: a larger red swing means less oxygen
    // Red over blue (where green is absent) is another quantity, on another
    // scale, so it has a line of its own.
    double blueCalibrationA = 100.0;
    double blueCalibrationB = 5.0;
    double lowest = 70.0;        // results are clipped to this range
    double highest = 100.0;
    double minimumCorrelation = 0.5; // the pulse in red and in the other colour must look alike
    RedSwing redSwing = RedSwing::Spread;
};

// SpO2 from the ratio of ratios of the pulsatile parts: R = (AC/DC of red)
// / (AC/DC of the brighter of blue and green), AC the spread of the
// band-passed trace, DC its mean, turned into a saturation by a calibration
// line and clipped. A window without the same regular pulse in both colours
// gives no value (0); with RedSwing::AlongPulse one of the two must repeat,
// and the other need only look like it as far as minimumCorrelation asks.
class CalibratedSpo2 {
public:
    explicit CalibratedSpo2(CalibratedSpo2Settings settings);

    // The three traces hold every frame since the start, oldest first.
    float estimate(std::span<const float> red, std::span<const float> green, std::span<const float> blue);

    // R of the newest window that gave a value, and whether it was over blue.
    double ratio() const { return ratio_; }
    bool ratioOverBlue() const { return overBlue_; }
    // Whether the newest full window had red and a second colour that were
    // neither dark nor clipped; true until a window is full.
    bool lightUsable() const { return lightUsable_; }
    const CalibratedSpo2Settings& settings() const { return settings_; }

private:
    // red_ and other_: the colours less their means, band-passed side by side.
    void filterBoth(std::span<const float> red, double redMean, std::span<const float> other, double otherMean);
    // Spread of a usable band-passed window over its mean; 0 when it has none.
    double pulsatileShare(const std::vector<double>& filtered, double mean) const;
    // The best correlation of a band-passed trace with itself a heart period later.
    double repetition(const std::vector<double>& filtered) const;
    // The spread of a band-passed trace along another one's (the pulse).
    double spreadAlong(const std::vector<double>& filtered, const std::vector<double>& pulse) const;
    std::size_t edgeFrames() const;

    CalibratedSpo2Settings settings_;
    BandPassFilter filter_;
    std::vector<double> red_;
    std::vector<double> other_;
    double ratio_ = 0.0;
    bool overBlue_ = false;
    bool lightUsable_ = true;
};

} // namespace lumitra::processing
