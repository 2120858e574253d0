/*
 * Computes frames of a simulated fingertip from a time, a frame index and a seed, keeping no state
 * between calls. The constructor measures the beat's height once; levelsAt then turns a time into
 * three centre levels, and render spreads them over the image with shading and noise. Because the
 * noise generator is rebuilt for each frame, frames can be rendered in any order with the same
 * result.
 */
#include "platform/camera/FingertipModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumitra::platform::camera {
namespace {

std::uint64_t splitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Fast normal-ish noise: the sum of four uniforms, scaled to unit variance.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double next()
    {
        // One 64-bit draw supplies all four uniforms, 16 bits each. The result is bounded: the sum
        // lies in 0..4, so the noise stays within about ±3.46.
        const std::uint64_t bits = splitMix(state_);
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += static_cast<double>((bits >> (16 * i)) & 0xffff) / 65535.0;
        return (sum - 2.0) * 1.7320508075688772; // variance of the sum is 1/3
    }

private:
    std::uint64_t state_;
};

// Clamping comes before the narrowing cast, so noise that pushes a dark level to -2 gives 0
// instead of wrapping to 254.
std::uint8_t toByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

} // namespace

FingertipModel::FingertipModel(FingertipParameters parameters) : parameters_(parameters)
{
    // Scale the beat so that its height is 1, whatever its shape.
    peakVolume_ = 0.0;
    for (int i = 0; i <= 1000; ++i)
        peakVolume_ = std::max(peakVolume_, pulseShape(i / 1000.0));
}

double FingertipModel::pulseShape(double phase)
{
    const auto wave = [phase](double centre, double width) {
        const double d = (phase - centre) / width;
        return std::exp(-d * d);
    };
    // Dicrotic notch between the systolic wave and the reflected wave.
    return wave(0.25, 0.12) + 0.35 * wave(0.58, 0.09);
}

void FingertipModel::levelsAt(double seconds, double& red, double& green, double& blue) const
{
    const FingertipParameters& p = parameters_;
    const double beats = seconds * p.heartrateBpm / 60.0;
    // Subtracting the floor leaves the phase within the beat: at 72 bpm, 1 s is 1.2 beats, so
    // phase 0.2.
    const double volume = pulseShape(beats - std::floor(beats)) / peakVolume_;
    const double breathing = 1.0 + p.breathingDepth * std::sin(2.0 * std::numbers::pi * p.breathingRateHz * seconds);
    // Starts at 0.6 and reaches about 0.98 after settlingSeconds; a setting of zero or less skips
    // the rise and avoids dividing by zero.
    const double settling =
        p.settlingSeconds > 0 ? 1.0 - 0.4 * std::exp(-3.0 * std::max(seconds, 0.0) / p.settlingSeconds) : 1.0;
    const double level = breathing * settling;
    red = p.red * level - p.redPulse * volume;
    green = p.green * level - p.greenPulse * volume;
    blue = p.blue * level - p.bluePulse * volume;
}

void FingertipModel::render(double seconds, std::uint64_t frameIndex, bool lit, media::BgraImage& image) const
{
    double red = 0, green = 0, blue = 0;
    levelsAt(seconds, red, green, blue);
    const double light = lit ? 1.0 : 0.04;
    // Mixing in the index gives each frame its own noise stream.
    std::uint64_t seedState = parameters_.seed ^ (frameIndex * 0xd1b54a32d192ed03ULL);
    Noise noise(splitMix(seedState));
    const int width = image.width();
    const int height = image.height();
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    // Squared distance from centre to corner, so the default vignetting leaves corners at 0.7. The
    // minimum of 1 prevents 0/0 in a one-pixel image.
    const double reach = std::max(cx * cx + cy * cy, 1.0);
    const double sigma = parameters_.sensorNoise;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        const double dy = (y - cy) * (y - cy);
        for (int x = 0; x < width; ++x) {
            const double shade = light * (1.0 - parameters_.vignetting * ((x - cx) * (x - cx) + dy) / reach);
            std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
            pixel[0] = toByte(blue * shade + sigma * noise.next());
            pixel[1] = toByte(green * shade + sigma * noise.next());
            pixel[2] = toByte(red * shade + sigma * noise.next());
            pixel[3] = 255;
        }
    }
}

} // namespace lumitra::platform::camera
