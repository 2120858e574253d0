#include "cli/BuiltInPulse.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace lumitra::cli {
namespace {

// Blood volume over one beat: the systolic wave and the smaller wave after
// the dicrotic notch.
double pulseShape(double phase)
{
    const auto wave = [](double centre, double width, double x) {
        const double d = (x - centre) / width;
        return std::exp(-d * d);
    };
    return wave(0.3, 0.16, phase) + 0.25 * wave(0.62, 0.1, phase);
}

// A small deterministic noise source, so the built-in trace never changes.
class Noise {
public:
    double next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0 - 0.5;
    }

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

} // namespace

ColourTrace builtInPulseTrace(double heartrateBpm, double seconds)
{
    constexpr double kFrameRate = 15.0;
    const int frames = static_cast<int>(seconds * kFrameRate);
    ColourTrace trace;
    Noise noise;
    for (int i = 0; i < frames; ++i) {
        const double t = i / kFrameRate;
        const double beats = t * heartrateBpm / 60.0;
        const double volume = pulseShape(beats - std::floor(beats));
        const double breathing = std::sin(2.0 * std::numbers::pi * 0.25 * t);
        // More blood absorbs more light: every channel dips with the pulse.
        trace.red.push_back(static_cast<float>(228.0 - 1.2 * volume + 0.6 * breathing + 0.2 * noise.next()));
        trace.green.push_back(static_cast<float>(22.0 - 3.5 * volume + 0.3 * breathing + 0.2 * noise.next()));
        trace.blue.push_back(static_cast<float>(14.0 - 2.2 * volume + 0.2 * breathing + 0.2 * noise.next()));
    }
    return trace;
}

} // namespace lumitra::cli
