#include "processing/HeartrateProcessing.h"

#include "platform/foundation/Log.h"
#include "processing/VectorUtils.h"
#include "tuning/TuningSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace lumitra::processing {
namespace {

constexpr double kBinWidthBpm = 15.0 / 2.0 / 512.0 * 60.0;

// Orders points by value with not-a-number below everything, so that a
// trace holding NaN cannot break the heap's ordering.
bool lessByValue(const FFTValue& a, const FFTValue& b)
{
    const float left = std::isnan(a.value) ? -1.0f : a.value;
    const float right = std::isnan(b.value) ? -1.0f : b.value;
    return left < right;
}

} // namespace

HeartrateProcessing::HeartrateProcessing(const tuning::HeartrateTuning& settings)
    : settings_(settings)
{
}

float HeartrateProcessing::calcBPM(std::int64_t index)
{
    return static_cast<float>(static_cast<double>(index) * 0.001953125 * 15.0 * 0.5 * 60.0);
}

int HeartrateProcessing::lowCutBin(int minimumBpm)
{
    return static_cast<int>(std::round(static_cast<double>(minimumBpm) / kBinWidthBpm));
}

bool HeartrateProcessing::isDone(std::size_t acceptedEstimates) const
{
    const int needed = settings_.neededValidHeartrate;
    return needed >= 0 && acceptedEstimates == static_cast<size_t>(needed);
}

HeartrateEstimate HeartrateProcessing::calculateHeartrate(std::span<const float> pulse)
{
    const auto& heartrate = settings_;
    const int windowSetting = std::clamp(heartrate.windowFrames(), 0, kTransformLength);
    // a whole number of bpm, as the original estimator reads it
    const int lowCut = std::clamp(lowCutBin(static_cast<int>(heartrate.minimumBpm.value_or(0.0))), 0, kBins);
    const float validPercent = static_cast<float>(heartrate.validPercent);
    const std::int64_t maxDistance = heartrate.maximumDistance;

    const auto window = lastObjectsOf(pulse, static_cast<size_t>(windowSetting));
    const auto input = transform_.input();
    detrendInto(window, /*subtractMean=*/true, input.first(window.size()));
    std::fill(input.begin() + static_cast<std::ptrdiff_t>(window.size()), input.end(), 0.0);

    transform_.run();
    const auto spectrum = transform_.spectrum();

    // The real part of each bin is the cosine sum; the low cut clears the
    // lowest bins and their mirror at the top of the spectrum.
    if (lowCut > 0) {
        for (int k = 0; k < lowCut; ++k)
            spectrum[static_cast<std::size_t>(k)][0] = 0.0;
        for (int k = std::max(0, kBins + 1 - lowCut); k < kBins; ++k)
            spectrum[static_cast<std::size_t>(k)][0] = 0.0;
    }

    HeartrateEstimate estimate;
    for (int k = 0; k < kBins; ++k) {
        const float value = static_cast<float>(std::fabs(spectrum[static_cast<std::size_t>(k)][0]));
        points_[static_cast<size_t>(k)] = {k, value};
        if (k > lowCut) {
            estimate.max = std::max(estimate.max, value);
            estimate.min = std::min(estimate.min, value);
        }
    }

    // Walking down from the peak in order of value needs only the top of the
    // ranking, so a heap replaces the full sort.
    ranked_ = points_;
    auto heapEnd = ranked_.end();
    std::make_heap(ranked_.begin(), heapEnd, lessByValue);
    std::pop_heap(ranked_.begin(), heapEnd--, lessByValue);
    const FFTValue peak = *heapEnd;
    const float maxValue = peak.value;
    const std::int64_t maxIndex = peak.index;

    float diffPercent = std::numeric_limits<float>::quiet_NaN();
    while (heapEnd != ranked_.begin()) {
        std::pop_heap(ranked_.begin(), heapEnd--, lessByValue);
        const FFTValue current = *heapEnd;
        diffPercent = (1.0f - current.value / maxValue) * 100.0f;
        const std::int64_t diffIndex = std::abs(current.index - maxIndex);
        LUMITRA_DEBUG("diffPercent: %.2f, diffIndex: %li, maxIndex: %li, curIndex: %li, maxValue: %f, currValue: %f",
                      static_cast<double>(diffPercent), static_cast<long>(diffIndex), static_cast<long>(maxIndex),
                      static_cast<long>(current.index), static_cast<double>(maxValue),
                      static_cast<double>(current.value));
        if (!(diffPercent < validPercent && diffIndex <= maxDistance))
            break;
    }

    estimate.index = maxIndex;
    estimate.heartrate = calcBPM(maxIndex);
    estimate.diffPercent = diffPercent;
    const int first = std::min(kBins, lowCut + 1);
    const int last = std::min(kBins, first + kValuesLength);
    estimate.values.assign(points_.begin() + first, points_.begin() + last);
    return estimate;
}

} // namespace lumitra::processing
