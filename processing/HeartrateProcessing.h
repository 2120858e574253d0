#pragma once

#include "processing/Estimators.h"
#include "processing/RealTransform.h"

#include <array>
#include <cstdint>

namespace lumitra::tuning {
struct HeartrateTuning;
} // namespace lumitra::tuning

namespace lumitra::processing {


// Turns the newest stretch of the pulse trace into one heart-rate estimate:
// detrend, 1024-point real transform, low cut, strongest bin, and the peak
// walk that yields the "diffPercent" quality figure. The work buffers are made
// once; an estimate allocates only its record.
class HeartrateProcessing final : public HeartrateEstimator {
public:
    static constexpr int kTransformLength = RealTransform::kLength;
    static constexpr int kBins = RealTransform::kBins;
    static constexpr int kValuesLength = 205;

    // settings: the heart-rate tuning row, read at every estimate.
    explicit HeartrateProcessing(const tuning::HeartrateTuning& settings);

    void reset() override {}
    // Reads the newest "rawDataSize" pulse values.
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse) override;
    bool isDone(std::size_t acceptedEstimates) const override;

    static float calcBPM(std::int64_t index);
    // The low cut: minimumBpm over the bin width, rounded half away from zero.
    static int lowCutBin(int minimumBpm);

private:
    const tuning::HeartrateTuning& settings_;
    RealTransform transform_;
    std::array<FFTValue, kBins> points_{}; // in bin order
    std::array<FFTValue, kBins> ranked_{}; // heap for the peak walk
};

} // namespace lumitra::processing
