/*
 * Builds synthetic camera recordings with a known pulse, along with the tuning rows to measure
 * them by and a text form to store them in. A recording is computed sample by sample: a beat curve
 * is scaled to a dip, every scene but the pressed one subtracts its own share of that dip from a
 * base colour, noise is added and the result is clamped. One sample index and one noise generator
 * run through the whole recording, so a segment's samples depend on the lengths and scenes of the
 * segments before it.
 */
#include "testing/LensRecordings.h"

#include "testing/SettingsFixtures.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace lumitra::testing {
namespace {

// A beat: a quick rise of the absorption, then a slow fall, from 0 to 1.
double beatShape(double phase) { return phase < 0.15 ? phase / 0.15 : (1.0 - phase) / 0.85; }

// Deterministic noise in [-amplitude, amplitude].
class Noise {
public:
    explicit Noise(double amplitude) : amplitude_(amplitude) {}
    double next()
    {
        // The multiplication is meant to overflow: unsigned arithmetic wraps modulo 2^64. The
        // fixed start state makes each new generator repeat the same sequence.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly, and dividing by 2^53 gives a fraction in [0, 1).
        // With an amplitude of 0.3, a fraction of 0.75 becomes 0.25 * 2 * 0.3 = 0.15.
        return (static_cast<double>(state_ >> 11) / 9007199254740992.0 - 0.5) * 2.0 * amplitude_;
    }

private:
    double amplitude_;
    std::uint64_t state_ = 12345;
};

// Clamps to 0 to 255; a NaN becomes 0, because fmax returns its other operand.
float level(double value) { return static_cast<float>(std::fmin(255.0, std::fmax(0.0, value))); }

} // namespace

std::vector<platform::media::MeanColour> lensRecording(const std::vector<LensSegment>& segments, double bpm, double noiseLevels,
                                      double rate)
{
    std::vector<platform::media::MeanColour> samples;
    Noise noise(noiseLevels);
    // Counts across all segments and is not reset, so the beat carries on unbroken where the scene
    // changes.
    std::size_t i = 0;
    for (const auto& [scene, seconds] : segments) {
        // Rounded for each segment separately: 0.52 s at 30 a second is 15.6 and gives 16 samples.
        const auto count = static_cast<std::size_t>(std::lround(seconds * rate));
        for (std::size_t k = 0; k < count; ++k, ++i) {
            const double t = static_cast<double>(i) / rate;
            // At 72 bpm and 30 samples a second a beat takes 25 samples. Sample 30, at 1 s, has
            // phase 0.2, so its dip is 3 * 0.8 / 0.85, about 2.82.
            const double phase = std::fmod(t * bpm / 60.0, 1.0);
            const double dip = 3.0 * beatShape(phase);
            switch (scene) {
            case LensScene::Fingertip:
            case LensScene::Moving: {
                // Sliding about: the level jumps up and down every 0.6 s.
                const double shift = scene == LensScene::Moving ? (static_cast<int>(t / 0.6) % 2 == 0 ? 25.0 : -25.0) : 0.0;
                // A braced list is evaluated left to right, so noise is drawn for red, green, then
                // blue; another order would change every later sample. At the full dip of 3 a
                // still fingertip reaches 217, 48 and 22.5 before noise.
                samples.push_back({level(220.0 + shift - 1.0 * dip + noise.next()),
                                   level(60.0 + shift / 2 - 4.0 * dip + noise.next()),
                                   level(30.0 + shift / 4 - 2.5 * dip + noise.next())});
                break;
            }
            case LensScene::Dark:
                samples.push_back({level(14.0 - 0.3 * dip + noise.next()), level(6.0 - 0.4 * dip + noise.next()),
                                   level(4.0 - 0.2 * dip + noise.next())});
                break;
            case LensScene::BareLight:
                // The base of 249 leaves six levels below the ceiling, so the default noise of 0.3
                // is not clipped.
                samples.push_back({level(249.0 - 0.5 * dip + noise.next()), level(249.0 - 1.5 * dip + noise.next()),
                                   level(249.0 - 1.0 * dip + noise.next())});
                break;
            case LensScene::Grey:
                samples.push_back({level(124.0 - 0.8 * dip + noise.next()), level(124.0 - 3.0 * dip + noise.next()),
                                   level(124.0 - 2.0 * dip + noise.next())});
                break;
            case LensScene::Pressed:
                // The dip is not used, so this scene has no pulse, and it draws noise twice a
                // sample instead of three times.
                samples.push_back({255.0f, level(0.6 + 0.1 * noise.next()), level(0.3 + 0.1 * noise.next())});
                break;
            }
        }
    }
    return samples;
}

// The shipped rows of a machine that is not a phone.
tuning::TuningSettings shippedDesktopSettings()
{
    // The arguments are the heart-rate, SpO2 and camera rows, in that order. Keys such as
    // rawDataSize occur in two of them with separate values.
    return makeSettings({{"estimator", "pulseRate"},
                        {"rawDataSize", 256},
                        {"skipFramesBetweenMeasurements", 5},
                        {"minimumBpm", 40},
                        {"TTValidPercent", 30},
                        {"TTMaxDistance", 5},
                        {"neededValidHeartrate", 30},
                        {"minimumPeakShare", 0.2},
                        {"minimumCorrelation", 0.5},
                        {"minimumRegularity", 0.6},
                        {"noPulseStopSeconds", 40},
                        {"intervalTolerance", 0.2},
                        {"minimumAsymmetry", 0.1},
                        {"agreeingEstimates", 3}},
                       {{"estimator", "calibrated"},
                        {"acceptanceThreshold", 70},
                        {"calibrationA", 98},
                        {"calibrationB", 14},
                        {"blueCalibrationA", 97},
                        {"blueCalibrationB", 0.1},
                        {"lowestSpo2", 70},
                        {"highestSpo2", 100},
                        {"minimumCorrelation", 0},
                        {"redSwing", "alongPulse"},
                        {"framesBeforeBeginning", 0},
                        {"grids", {6, 7, 10, 11}},
                        {"neededValidSpo2", 10},
                        {"rawDataSize", 90},
                        {"secondsAfterHeartrate", 15},
                        {"skipFramesBetweenMeasurements", 10}},
                       {{"exposureMode", 2}, {"whiteBalanceMode", 2}, {"focusMode", 2}, {"flashMode", 1}});
}

// Writes one row per sample with the stream's default six significant digits, so 217.12345 becomes
// 217.123. The sample rate is not stored.
void writeTrace(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& samples)
{
    std::ofstream out(file);
    out << "R,G,B\n";
    for (const auto& sample : samples)
        out << sample.red << ',' << sample.green << ',' << sample.blue << '\n';
}

} // namespace lumitra::testing
