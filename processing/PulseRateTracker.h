#pragma once

#include "processing/BandPassFilter.h"
#include "processing/HeartrateEstimate.h"
#include "processing/PulseCheck.h"
#include "processing/RealTransform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumitra::processing {

struct PulseRateSettings {
    double framesPerSecond = 15.0;
    int windowFrames = 192;      // newest frames analysed
    int minimumFrames = 90;      // frames needed after a start or a step
    int firstEstimateFrames = 0; // frames before the first estimate; 0: the whole window
    double lowestBpm = 40.0;
    double highestBpm = 210.0;
    double minimumPeakShare = 0.2;   // spectral peak (with its harmonic) over the band's power
    double minimumCorrelation = 0.3; // the pulse's likeness to itself one beat later
    double minimumRegularity = 0.6;  // share of beat intervals near the period
    double intervalTolerance = 0.12; // how near: a share of the period
    double minimumAsymmetry = 0.15;  // skew of the slopes, for rates below 75 bpm
    int agreeingEstimates = 5;       // newest estimates that must agree before one is good
    double agreementPercent = 6.0;
    bool followsTrack = true; // false: each window judged alone, no rate held against the others
    // How far (a share of the rate) the spectral rate may lie from the
    // window's beat count; beyond it the beats decide or the window is
    // refused. 0: the beats are not counted.
    double beatCountTolerance = 0.0;
    // A second of the levels that moves this many times more than the
    // window's typical second is the finger moving: the estimate restarts
    // after it. 0: no such rule.
    double movementFactor = 0.0;
};

// A heart rate from the newest frames of the three colour traces, for one
// frame rate. Each update looks only at frames already seen. It picks the
// colour whose spectrum shows the clearest pulse, weighs the spectral peak
// against half and twice its rate by how the trace repeats itself, checks the
// choice against the beats found on the steep fall of each pulse, and
// refuses a window without a regular pulse, or whose light is no lit
// fingertip's (see LensLight.h). A jump of the level (the finger
// moved) restarts it. Single-frame spikes are removed first.
//
// The estimate's "diffPercent" carries the quality: 0 for a refused window,
// else 100 x correlation x regularity, once the newest estimates agree.
class PulseRateTracker {
public:
    static constexpr int kTransformLength = RealTransform::kLength;
    static constexpr int kBins = RealTransform::kBins;
    static constexpr int kValuesLength = 205;
    static constexpr int kMaximumWindow = kTransformLength;

    explicit PulseRateTracker(PulseRateSettings settings);

    // Forget everything: a new measurement.
    void reset();

    // The three traces hold every frame since the start, oldest first, all
    // of one length.
    HeartrateEstimate update(std::span<const float> red, std::span<const float> green, std::span<const float> blue);

    PulseCheck check() const { return check_; }
    const PulseRateSettings& settings() const { return settings_; }

private:
    using Traces = std::array<std::span<const float>, 3>;
    // Where each channel's prepared window starts; kUnprepared for none.
    using PreparedStarts = std::array<std::size_t, 3>;
    static constexpr std::size_t kUnprepared = static_cast<std::size_t>(-1);
    struct Channels {
        std::array<std::size_t, 3> channel{};
        std::size_t count = 0;
    };
    struct ChannelPulse {
        int channel = -1;
        double peakShare = 0.0;
        double peakHz = 0.0;
    };
    struct RateChoice {
        double hz = 0.0;
        double correlation = 0.0;
        double regularity = 0.0;
        std::optional<bool> counted; // a complete beat count at this rate; none without counting
    };

    // The stages of an update, in order.
    std::size_t windowStart(std::size_t frames) const;
    PreparedStarts prepareAndFollowSteps(const Traces& traces, const std::array<double, 3>& means);
    Channels filterUsableChannels(const Traces& traces, std::size_t first, const std::array<double, 3>& means,
                                  const PreparedStarts& preparedFrom);
    ChannelPulse clearestChannel(const Channels& usable);
    RateChoice chooseRate(std::span<const double> pulse, double peakHz, std::size_t first);
    RateChoice checkAgainstBeats(const RateChoice& chosen, std::span<const double> pulse, double peakHz,
                                 std::size_t first);
    bool findMovement(const Channels& present, std::size_t first, std::size_t& endsAt) const;
    bool holdsAgainstTrack(double hz);
    HeartrateEstimate estimateFor(const RateChoice& chosen, std::size_t framesRead);

    bool findStep(std::span<const double> values, std::size_t first, std::size_t& stepAt);
    bool prepare(std::span<const float> trace, std::size_t first, std::size_t end, std::vector<double>& out);
    static void removeLines(std::span<const std::span<double>> windows, std::span<bool> varied);
    double analyseSpectrum(std::span<const double> filtered, std::size_t channel, double& peakHz);
    double powerNear(double hz) const;
    double correlationAt(std::span<const double> filtered, double lagFrames) const;
    double likenessAt(std::span<const double> pulse, double hz) const;
    double typicalEdge(std::span<const double> filtered, std::size_t edge, std::size_t end, double sign,
                       std::size_t beats);
    double beatRegularity(std::span<const double> filtered, double periodFrames, std::size_t first);
    HeartrateEstimate refuse(PulseCheck check);

    PulseRateSettings settings_;
    BandPassFilter filter_;
    RealTransform transform_;
    std::size_t zeroFrom_ = 0; // the transform's input is 0 from here on
    std::array<std::array<double, kBins + 1>, 3> powers_{}; // each channel's newest spectrum
    std::span<double, kBins + 1> power_{powers_[0]};        // the one analysed last, or chosen
    std::array<std::vector<double>, 3> filtered_;
    std::vector<double> scratch_;
    const std::vector<double>* hann_ = nullptr; // the window of the last length analysed
    std::vector<double> slopes_;
    std::vector<double> beats_;
    std::vector<double> recent_;  // newest good rates, bpm
    std::size_t segmentStart_ = 0; // first frame after the newest step
    double track_ = 0.0;           // the established rate, bpm; 0 for none
    int departures_ = 0;           // estimates in a row away from it
    std::array<double, 6> skews_{}; // the newest windows' slope skews
    std::size_t skewCount_ = 0;
    PulseCheck check_ = PulseCheck::Collecting;
};

} // namespace lumitra::processing
