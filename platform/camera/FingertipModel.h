#pragma once

#include "platform/media/PixelBuffer.h"

#include <cstdint>

namespace lumitra::platform::camera {

// How the synthetic fingertip looks. Levels are 0..255 bytes of the lit
// fingertip at the centre of the frame once it has settled.
struct FingertipParameters {
    double heartrateBpm = 72.0;
    std::uint64_t seed = 1;
    // Steady levels: a lit fingertip is nearly saturated red, darker in
    // green and dark in blue, as phone recordings of fingertips show.
    double red = 248.0, green = 60.0, blue = 10.0;
    // How far each level dips at the height of a beat (more blood absorbs
    // more light). Red barely moves near saturation; green and blue pulse far
    // more strongly relative to their level, which is what puts the ratio
    // of ratios near a healthy saturation.
    double redPulse = 0.8, greenPulse = 5.0, bluePulse = 3.0;
    // Breathing moves every level slowly up and down, by this fraction.
    double breathingRateHz = 0.25;
    double breathingDepth = 0.004;
    // Standard deviation of the sensor noise of one pixel, in levels.
    double sensorNoise = 1.5;
    // Fraction by which the corners are darker than the centre.
    double vignetting = 0.3;
    // The finger settles on the lens: the levels rise from 60 % to full over
    // roughly this many seconds.
    double settlingSeconds = 2.0;
};

// Frames of a fingertip on a lit camera lens: a pulse with a dicrotic notch
// at a fixed rate, breathing wander, vignetting and sensor noise. Seeded and
// reproducible: the frame at a given time is the same however and in
// whichever order the frames are made.
class FingertipModel {
public:
    explicit FingertipModel(FingertipParameters parameters);

    const FingertipParameters& parameters() const { return parameters_; }

    // Blood volume over one beat, 0..1 at phase 0..1: the systolic wave and
    // the smaller wave after the dicrotic notch.
    static double pulseShape(double phase);

    // The mean levels at the centre at `seconds` after the finger went on,
    // without noise or vignetting: red, green, blue.
    void levelsAt(double seconds, double& red, double& green, double& blue) const;

    // Renders the frame at `seconds` into `image` (its size is kept). With
    // the torch off the fingertip shows almost no light.
    void render(double seconds, std::uint64_t frameIndex, bool lit, media::BgraImage& image) const;

private:
    FingertipParameters parameters_;
    double peakVolume_ = 1.0;
};

} // namespace lumitra::platform::camera
