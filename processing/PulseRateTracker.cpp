#include "processing/PulseRateTracker.h"

#include "processing/BeatCount.h"
#include "processing/FourLanes.h"
#include "processing/LensLight.h"
#include "processing/NthElement.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>

namespace lumitra::processing {
namespace {

constexpr float kSaturated = 254.5f;
constexpr double kAbsentLevel = 2.0;     // a channel this dark carries nothing
constexpr double kFlatSpread = 0.02;     // levels
constexpr double kSpikeFactor = 6.0;
constexpr double kStepFactor = 8.0;
constexpr double kStepPulseFactor = 5.0;
constexpr int kStepSpan = 3; // frames over which a level jump is measured
constexpr double kCandidatePowerShare = 0.1;
constexpr double kTrackTolerance = 0.15;
constexpr double kWanderBelowBpm = 75.0;
constexpr double kTrackCorrelationShare = 0.6;
constexpr int kDeparturesBeforeNewTrack = 15;
constexpr double kEdgeShare = 0.4; // of a typical beat's edge, for an edge to count
constexpr std::size_t kMovementBlock = 15; // frames: the levels' movement is judged a second at a time
constexpr std::size_t kFewestMovementBlocks = 4;

// The mean of each trace from frame `first` on, the traces' sums side by
// side (each still added up in order).
std::array<double, 3> meansFrom(const std::array<std::span<const float>, 3>& traces, std::size_t first)
{
    const std::size_t n = traces[0].size();
    if (first >= n)
        return {};
    double red = 0.0, green = 0.0, blue = 0.0;
    for (std::size_t i = first; i < n; ++i) {
        red += traces[0][i];
        green += traces[1][i];
        blue += traces[2][i];
    }
    const auto count = static_cast<double>(n - first);
    return {red / count, green / count, blue / count};
}

// The Hann window of each length, made once in a process: each measurement's
// window grows through the same lengths, and a window's cosines cost more
// than the rest of its spectrum. Never changed or dropped once made.
const std::vector<double>& hannWindow(std::size_t n)
{
    static std::mutex mutex;
    static std::map<std::size_t, std::vector<double>> windows;
    std::lock_guard lock(mutex);
    auto [at, made] = windows.try_emplace(n, n);
    if (made) {
        std::vector<double>& hann = at->second;
        for (std::size_t i = 0; i < n; ++i)
            hann[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
    }
    return at->second;
}

// The least (from `least` down) and greatest (from 0 up) of the bins
// [from, to) at single precision, as std::min and std::max take them. A
// function of its own, so that the two stay in registers: in the update's
// body they were kept in memory, each bin waiting on the stores of the last.
[[gnu::noinline]] std::pair<float, float> extremesOf(std::span<const double> power, int from, int to, float least)
{
    float greatest = 0.0f;
    for (int k = from; k < to; ++k) {
        const auto value = static_cast<float>(power[static_cast<std::size_t>(k)]);
        greatest = std::max(greatest, value);
        least = std::min(least, value);
    }
    return {least, greatest};
}

// The filter's start and end, left out of the time-domain checks.
std::size_t edgeFrames(std::size_t length) { return std::min<std::size_t>(10, length / 8); }

} // namespace

PulseRateTracker::PulseRateTracker(PulseRateSettings settings)
    : settings_(settings),
      filter_(settings.lowestBpm / 60.0 * 0.85, std::min(settings.highestBpm / 60.0 * 1.15, settings.framesPerSecond * 0.45),
              settings.framesPerSecond)
{
    settings_.windowFrames = std::clamp(settings_.windowFrames, 8, kMaximumWindow);
    settings_.minimumFrames = std::clamp(settings_.minimumFrames, 8, settings_.windowFrames);
    for (auto& buffer : filtered_)
        buffer.reserve(kMaximumWindow);
    scratch_.reserve(kMaximumWindow);
    slopes_.reserve(kMaximumWindow);
    beats_.reserve(kMaximumWindow);
    recent_.reserve(static_cast<std::size_t>(std::max(1, settings_.agreeingEstimates)) + 1);
}

void PulseRateTracker::reset()
{
    skewCount_ = 0;
    segmentStart_ = 0;
    track_ = 0.0;
    departures_ = 0;
    recent_.clear();
    beats_.clear();
    check_ = PulseCheck::Collecting;
}

HeartrateEstimate PulseRateTracker::refuse(PulseCheck check)
{
    check_ = check;
    recent_.clear();
    beats_.clear();
    HeartrateEstimate estimate;
    estimate.diffPercent = 0.0f;
    return estimate;
}

// A copy of the window with single-frame spikes (a video keyframe, a
// dropped line) replaced by the mean of their neighbours.
bool PulseRateTracker::prepare(std::span<const float> trace, std::size_t first, std::size_t end,
                               std::vector<double>& out)
{
    out.assign(trace.begin() + static_cast<std::ptrdiff_t>(first), trace.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t n = out.size();
    if (n < 8)
        return false;
    scratch_.resize(n - 2);
    for (std::size_t i = 1; i + 1 < n; ++i)
        scratch_[i - 1] = std::fabs(out[i] - 0.5 * (out[i - 1] + out[i + 1]));
    std::vector<double>& residual = beats_; // free until the beats are found
    residual.assign(scratch_.begin(), scratch_.end());
    const double scale = 1.4826 * medianInPlace(scratch_) + 1e-6;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double here = residual[i - 1];
        const double before = i >= 2 ? residual[i - 2] : 0.0;
        const double after = i + 2 < n ? residual[i] : 0.0;
        if (here > kSpikeFactor * scale && here > 1.5 * std::max(before, after))
            out[i] = 0.5 * (out[i - 1] + out[i + 1]);
    }
    residual.clear();
    return true;
}

// The last frame at which the level jumps by far more than the pulse moves it.
// `values` is the prepared window from frame `first` on.
bool PulseRateTracker::findStep(std::span<const double> values, std::size_t first, std::size_t& stepAt)
{
    const std::size_t n = values.size();
    if (n <= 2 * kStepSpan)
        return false;
    scratch_.resize(n - kStepSpan);
    for (std::size_t i = kStepSpan; i < n; ++i)
        scratch_[i - kStepSpan] = std::fabs(values[i] - values[i - kStepSpan]);
    // A jump far beyond the usual change (its median) and beyond the
    // pulse's own steepest changes (the 90th percentile).
    const std::size_t upper = scratch_.size() * 9 / 10;
    nthElement(scratch_, upper);
    const double pulseChange = scratch_[upper];
    const double usual = medianInPlace(std::span<double>(scratch_.data(), upper));
    const double threshold = std::max({kStepFactor * 1.4826 * usual, kStepPulseFactor * pulseChange, 1.0});
    bool found = false;
    for (std::size_t i = kStepSpan; i < n; ++i) {
        if (std::fabs(values[i] - values[i - kStepSpan]) > threshold) {
            stepAt = first + i;
            found = true;
        }
    }
    return found;
}

// Removes the straight line through each window (all of one length), so
// that the filter starts near rest; `varied` is false for a window with
// (next to) no variation. The windows' sums run side by side, each in order.
void PulseRateTracker::removeLines(std::span<const std::span<double>> windows, std::span<bool> varied)
{
    inGroupsOfFour(
        windows,
        [&](std::span<const std::span<double>> group, std::size_t at) {
            const std::size_t size = group.front().size();
            const auto n = static_cast<double>(size);
            // Sums of whole numbers below 2^53, which adding them up gives exactly.
            const auto count = static_cast<std::uint64_t>(size);
            const auto sumX = static_cast<double>(count * (count - 1) / 2);
            const auto sumXX = static_cast<double>((count - 1) * count * (2 * count - 1) / 6);
            const FourLanes lanes(group);
            DoublePair sumY01{}, sumY23{}, sumXY01{}, sumXY23{};
            for (std::size_t i = 0; i < size; ++i) {
                const auto x = static_cast<double>(i);
                const DoublePair v01 = lanes.first(i), v23 = lanes.second(i);
                sumY01 += v01;
                sumY23 += v23;
                sumXY01 += x * v01;
                sumXY23 += x * v23;
            }
            const DoublePair slope01 = (n * sumXY01 - sumX * sumY01) / (n * sumXX - sumX * sumX);
            const DoublePair slope23 = (n * sumXY23 - sumX * sumY23) / (n * sumXX - sumX * sumX);
            const DoublePair intercept01 = (sumY01 - slope01 * sumX) / n, intercept23 = (sumY23 - slope23 * sumX) / n;
            DoublePair spread01{}, spread23{};
            for (std::size_t i = 0; i < size; ++i) {
                const auto x = static_cast<double>(i);
                const DoublePair v01 = lanes.first(i) - (intercept01 + slope01 * x);
                const DoublePair v23 = lanes.second(i) - (intercept23 + slope23 * x);
                lanes.store(i, v01, v23);
                spread01 += v01 * v01;
                spread23 += v23 * v23;
            }
            const double spreads[] = {spread01[0], spread01[1], spread23[0], spread23[1]};
            for (std::size_t k = 0; k < group.size(); ++k)
                varied[at + k] = std::sqrt(spreads[k] / n) >= kFlatSpread;
        },
        [&](std::size_t at) { removeLines(windows.subspan(at, 1), varied.subspan(at, 1)); });
}

double PulseRateTracker::analyseSpectrum(std::span<const double> filtered, std::size_t channel, double& peakHz)
{
    power_ = powers_[channel];
    const std::size_t n = filtered.size();
    if (!hann_ || hann_->size() != n)
        hann_ = &hannWindow(n);
    const std::vector<double>& hann = *hann_;
    double* input = transform_.input().data();
    for (std::size_t i = 0; i < n; ++i)
        input[i] = filtered[i] * hann[i];
    // The transform leaves its input as it was, so only the values a
    // longer window left behind need clearing.
    if (n < zeroFrom_)
        std::fill(input + n, input + zeroFrom_, 0.0);
    zeroFrom_ = n;
    transform_.run();
    const auto spectrum = transform_.spectrum();
    for (std::size_t k = 0; k <= kBins; ++k)
        power_[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];

    const double binHz = settings_.framesPerSecond / kTransformLength;
    const int low = std::max(1, static_cast<int>(std::ceil(settings_.lowestBpm / 60.0 / binHz)));
    const int high = std::min(kBins - 1, static_cast<int>(std::floor(settings_.highestBpm / 60.0 / binHz)));
    if (high <= low + 2)
        return 0.0;
    double total = 0.0;
    int peak = low;
    double highest = power_[static_cast<std::size_t>(low)]; // held apart, so no bin waits on a load
    for (int k = low; k <= high; ++k) {
        const double power = power_[static_cast<std::size_t>(k)];
        total += power;
        if (power > highest) {
            peak = k;
            highest = power;
        }
    }
    if (!(total > 0.0))
        return 0.0;
    double offset = 0.0;
    if (peak > low && peak < high) {
        const double left = power_[static_cast<std::size_t>(peak - 1)];
        const double centre = power_[static_cast<std::size_t>(peak)];
        const double right = power_[static_cast<std::size_t>(peak + 1)];
        const double curvature = left - 2.0 * centre + right;
        if (curvature < 0.0)
            offset = std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
    }
    peakHz = (peak + offset) * binHz;

    // The main lobe of a Hann window spans about two bins of the unpadded
    // transform on each side.
    const int halfLobe = std::max(1, static_cast<int>(std::lround(1.5 * kTransformLength / static_cast<double>(n))));
    const auto lobe = [&](int centre) {
        double sum = 0.0;
        for (int k = std::max(low, centre - halfLobe); k <= std::min(high, centre + halfLobe); ++k)
            sum += power_[static_cast<std::size_t>(k)];
        return sum;
    };
    double peakPower = lobe(peak);
    if (2 * peak + halfLobe <= high)
        peakPower += lobe(2 * peak);
    return std::min(1.0, peakPower / total);
}

double PulseRateTracker::powerNear(double hz) const
{
    const double binHz = settings_.framesPerSecond / kTransformLength;
    const int centre = static_cast<int>(std::lround(hz / binHz));
    const int reach = std::max(1, static_cast<int>(std::lround(centre * 0.04)));
    double best = 0.0;
    for (int k = std::max(1, centre - reach); k <= std::min(kBins, centre + reach); ++k)
        best = std::max(best, power_[static_cast<std::size_t>(k)]);
    return best;
}

double PulseRateTracker::correlationAt(std::span<const double> filtered, double lagFrames) const
{
    const std::size_t edge = edgeFrames(filtered.size());
    const std::size_t end = filtered.size() - edge;
    const auto valid = [&](std::size_t lag) { return lag != 0 && edge + lag + 4 < end; };
    const auto normalised = [](double cross, double head, double tail) {
        const double norm = std::sqrt(head * tail);
        return norm > 0.0 ? cross / norm : 0.0;
    };
    const auto at = [&](std::size_t lag) {
        if (!valid(lag))
            return 0.0;
        double cross = 0.0, head = 0.0, tail = 0.0;
        for (std::size_t i = edge; i + lag < end; ++i) {
            cross += filtered[i] * filtered[i + lag];
            head += filtered[i] * filtered[i];
            tail += filtered[i + lag] * filtered[i + lag];
        }
        return normalised(cross, head, tail);
    };
    const auto whole = static_cast<std::size_t>(std::floor(lagFrames));
    const double fraction = lagFrames - static_cast<double>(whole);
    if (!valid(whole) || !valid(whole + 1))
        return (1.0 - fraction) * at(whole) + fraction * at(whole + 1);
    // Both lags in one loop, each sum in its own order: the shorter lag's
    // head is the longer one's and one term more.
    double cross = 0.0, head = 0.0, tail = 0.0, crossNext = 0.0, tailNext = 0.0;
    for (std::size_t i = edge; i + whole + 1 < end; ++i) {
        const double here = filtered[i], there = filtered[i + whole], next = filtered[i + whole + 1];
        cross += here * there;
        head += here * here;
        tail += there * there;
        crossNext += here * next;
        tailNext += next * next;
    }
    const double headNext = head;
    const std::size_t last = end - whole - 1;
    cross += filtered[last] * filtered[last + whole];
    head += filtered[last] * filtered[last];
    tail += filtered[last + whole] * filtered[last + whole];
    return (1.0 - fraction) * normalised(cross, head, tail) + fraction * normalised(crossNext, headNext, tailNext);
}

// The median of the steepest `beats` local maxima of sign x slope: how
// steep one beat's edge typically is.
double PulseRateTracker::typicalEdge(std::span<const double> filtered, std::size_t edge, std::size_t end, double sign,
                                     std::size_t beats)
{
    scratch_.clear();
    for (std::size_t i = edge + 1; i + 2 < end; ++i) {
        const double before = sign * (filtered[i] - filtered[i - 1]);
        const double slope = sign * (filtered[i + 1] - filtered[i]);
        const double after = sign * (filtered[i + 2] - filtered[i + 1]);
        if (slope >= before && slope > after && slope > 0.0)
            scratch_.push_back(slope);
    }
    if (scratch_.empty())
        return 0.0;
    // The upper middle of the `kept` largest is this rank of them all.
    const std::size_t kept = std::clamp<std::size_t>(beats, 1, scratch_.size());
    const std::size_t rank = scratch_.size() - kept + kept / 2;
    nthElement(scratch_, rank);
    return scratch_[rank];
}

// Beats are the steepest edges of the pulse, at most one per 0.6 periods,
// and the edges must be clearly steeper one way than the other;
// the share of the intervals between them that lie near the period says how
// regular the pulse is.
double PulseRateTracker::beatRegularity(std::span<const double> filtered, double periodFrames, std::size_t first)
{
    // Only slow rates can be wander, and only there is the pulse's second
    // harmonic inside the band, which makes its edges steep.
    const bool slowerThanWander = settings_.framesPerSecond / periodFrames * 60.0 < kWanderBelowBpm;
    beats_.clear();
    const std::size_t edge = edgeFrames(filtered.size());
    const std::size_t n = filtered.size() - edge;
    if (n < edge + 4 || !(periodFrames > 1.0))
        return 0.0;
    // The systolic edge is the steeper one, whichever way the camera sees
    // it. Its typical height, not the single steepest (a twitch can be far
    // steeper than every beat), sets the threshold for an edge.
    const auto beatsInWindow = static_cast<std::size_t>(static_cast<double>(n - edge) / periodFrames);
    const double falling = typicalEdge(filtered, edge, n, -1.0, beatsInWindow);
    const double rising = typicalEdge(filtered, edge, n, 1.0, beatsInWindow);
    const double sign = falling >= rising ? -1.0 : 1.0;
    const double typical = std::max(falling, rising);
    if (!(typical > 0.0))
        return 0.0;
    const double threshold = kEdgeShare * typical;
    // A heartbeat's edge is far steeper than its return, so its slopes are
    // skewed; slow wander rises and falls alike.
    double second = 0.0, third = 0.0;
    for (std::size_t i = edge; i + 1 < n; ++i) {
        const double slope = filtered[i + 1] - filtered[i];
        second += slope * slope;
        third += slope * slope * slope;
    }
    const double count = static_cast<double>(n - 1 - edge);
    const double skew = second > 0.0 ? std::fabs(third / count) / std::pow(second / count, 1.5) : 0.0;
    // A few beats give a noisy skew: the newest windows' mean decides.
    skews_[skewCount_++ % skews_.size()] = skew;
    const std::size_t kept = std::min(skewCount_, skews_.size());
    const double meanSkew = std::accumulate(skews_.begin(), skews_.begin() + static_cast<std::ptrdiff_t>(kept), 0.0) /
                            static_cast<double>(kept);
    LUMITRA_DEBUG("pulse slope skew %.2f, mean %.2f", skew, meanSkew);
    if (slowerThanWander && meanSkew < settings_.minimumAsymmetry)
        return 0.0;
    const double refractory = 0.6 * periodFrames;
    double lastBeat = -1e9, lastSlope = 0.0;
    for (std::size_t i = edge + 1; i + 2 < n; ++i) {
        const double before = sign * (filtered[i] - filtered[i - 1]);
        const double slope = sign * (filtered[i + 1] - filtered[i]);
        const double after = sign * (filtered[i + 2] - filtered[i + 1]);
        if (!(slope >= before && slope > after && slope > threshold))
            continue;
        const double curvature = before - 2.0 * slope + after;
        const double offset = curvature < 0.0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
        const double time = static_cast<double>(i) + 0.5 + offset;
        if (time - lastBeat < refractory) {
            if (slope > lastSlope) {
                beats_.back() = time;
                lastBeat = time;
                lastSlope = slope;
            }
            continue;
        }
        beats_.push_back(time);
        lastBeat = time;
        lastSlope = slope;
    }
    const double expected = static_cast<double>(n - edge) / periodFrames - 1.0;
    if (beats_.size() < 3 || expected < 2.0)
        return 0.0;
    int regular = 0;
    for (std::size_t i = 1; i < beats_.size(); ++i) {
        const double interval = beats_[i] - beats_[i - 1];
        if (std::fabs(interval - periodFrames) <= settings_.intervalTolerance * periodFrames)
            ++regular;
    }
    const double intervals = std::max(expected - 1.0, static_cast<double>(beats_.size() - 1));
    for (double& beat : beats_)
        beat += static_cast<double>(first);
    return std::min(1.0, regular / intervals);
}

std::size_t PulseRateTracker::windowStart(std::size_t frames) const
{
    const auto window = static_cast<std::size_t>(settings_.windowFrames);
    return std::max(segmentStart_, frames > window ? frames - window : 0);
}

// Each present channel's window, prepared for the step search, is kept for
// the spectrum unless a step moves the window's start. A step starts a new
// segment: the rate and the skews of the old one no longer hold.
PulseRateTracker::PreparedStarts PulseRateTracker::prepareAndFollowSteps(const Traces& traces,
                                                                         const std::array<double, 3>& means)
{
    const std::size_t n = traces[0].size();
    PreparedStarts preparedFrom{kUnprepared, kUnprepared, kUnprepared};
    for (std::size_t c = 0; c < 3; ++c) {
        if (means[c] < kAbsentLevel)
            continue;
        const std::size_t start = windowStart(n);
        if (!prepare(traces[c], start, n, filtered_[c]))
            continue;
        preparedFrom[c] = start;
        std::size_t stepAt = 0;
        if (findStep(filtered_[c], start, stepAt) && stepAt > segmentStart_) {
            LUMITRA_DEBUG("pulse step in channel %zu at frame %zu", c, stepAt);
            segmentStart_ = stepAt;
            skewCount_ = 0;
            track_ = 0.0;
            departures_ = 0;
        }
    }
    return preparedFrom;
}

// The channels worth a spectrum (lit, not mostly saturated, varying), each
// without its line and filtered, side by side.
PulseRateTracker::Channels PulseRateTracker::filterUsableChannels(const Traces& traces, std::size_t first,
                                                                  const std::array<double, 3>& means,
                                                                  const PreparedStarts& preparedFrom)
{
    const std::size_t n = traces[0].size();
    Channels lit;
    std::array<std::span<double>, 3> litWindows;
    for (std::size_t c = 0; c < 3; ++c) {
        if (means[c] < kAbsentLevel)
            continue;
        const auto slice = traces[c].subspan(first);
        const auto saturated = std::count_if(slice.begin(), slice.end(), [](float v) { return v >= kSaturated; });
        if (2 * static_cast<std::size_t>(saturated) > slice.size())
            continue;
        std::vector<double>& values = filtered_[c];
        if (preparedFrom[c] != first)
            prepare(traces[c], first, n, values);
        lit.channel[lit.count] = c;
        litWindows[lit.count++] = values;
    }
    std::array<bool, 3> varied{};
    removeLines(std::span(litWindows.data(), lit.count), varied);
    Channels usable;
    std::array<std::span<double>, 3> windows;
    for (std::size_t k = 0; k < lit.count; ++k) {
        if (!varied[k])
            continue;
        usable.channel[usable.count] = lit.channel[k];
        windows[usable.count++] = litWindows[k];
    }
    filter_.filterTogether(std::span(windows.data(), usable.count));
    return usable;
}

// The channel whose spectrum shows the clearest peak; none (-1) when no
// channel shows any.
PulseRateTracker::ChannelPulse PulseRateTracker::clearestChannel(const Channels& usable)
{
    ChannelPulse best;
    for (std::size_t k = 0; k < usable.count; ++k) {
        const std::size_t c = usable.channel[k];
        double peakHz = 0.0;
        const double share = analyseSpectrum(filtered_[c], c, peakHz);
        if (share > best.peakShare)
            best = {static_cast<int>(c), share, peakHz};
    }
    return best;
}

// Twice, half and a third of the peak's rate compete with it: the fastest
// that repeats itself and shows regular beats wins. A rate already
// established holds against the others while it still passes. None (0 Hz)
// when no candidate passes.
PulseRateTracker::RateChoice PulseRateTracker::chooseRate(std::span<const double> pulse, double peakHz,
                                                          std::size_t first)
{
    const double lowestHz = settings_.lowestBpm / 60.0, highestHz = settings_.highestBpm / 60.0;
    const double peakPower = powerNear(peakHz);
    // Likeness is judged on the slope, where slow wander weighs less, or on
    // the trace itself, where a slow pulse outweighs fast noise; wander that
    // repeats itself is slow, and there the skew decides.
    slopes_.resize(pulse.size() - 1);
    for (std::size_t i = 0; i + 1 < pulse.size(); ++i)
        slopes_[i] = pulse[i + 1] - pulse[i];
    RateChoice chosen;
    const auto consider = [&](double hz, double minimumCorrelation) {
        const double r = likenessAt(pulse, hz);
        LUMITRA_DEBUG("pulse candidate %.1f bpm correlation %.2f", hz * 60.0, r);
        if (r < minimumCorrelation)
            return false;
        const double regular = beatRegularity(pulse, settings_.framesPerSecond / hz, first);
        LUMITRA_DEBUG("pulse regularity %.2f of %zu beats", regular, beats_.size());
        if (regular < settings_.minimumRegularity)
            return false;
        chosen = {hz, r, regular, std::nullopt};
        return true;
    };
    constexpr double kFactors[] = {2.0, 1.0, 0.5, 1.0 / 3.0};
    const auto inBand = [&](double hz) { return hz >= lowestHz && hz <= highestHz; };
    if (track_ > 0.0) {
        for (const double factor : kFactors) {
            const double hz = peakHz * factor;
            if (inBand(hz) && std::fabs(hz * 60.0 - track_) <= kTrackTolerance * track_ &&
                consider(hz, kTrackCorrelationShare * settings_.minimumCorrelation))
                break;
        }
    }
    for (const double factor : kFactors) {
        if (chosen.hz > 0.0)
            break;
        const double hz = peakHz * factor;
        if (!inBand(hz) || (factor != 1.0 && powerNear(hz) < kCandidatePowerShare * peakPower))
            continue;
        consider(hz, settings_.minimumCorrelation);
    }
    return chosen;
}

// The pulse's likeness to itself one period of `hz` later, of its slopes
// (which chooseRate has just taken) or of the trace itself.
double PulseRateTracker::likenessAt(std::span<const double> pulse, double hz) const
{
    const double lag = settings_.framesPerSecond / hz;
    return std::max(correlationAt(slopes_, lag), correlationAt(pulse, lag));
}

// The spectral choice against the window's beat count. Where they agree the
// spectrum's finer rate stands. Where the count is half the choice, the
// choice was the pulse's harmonic and half of it is tried (no rate if it
// fails). Where every beat is there to count (none missed or doubled) and
// the count's rate repeats itself, the count is the rate: a breath that
// swings the beat intervals puts the spectrum's peak on a sideband, and
// makes the intervals too uneven for the regularity test, so a window
// refused for that is counted too; a complete count that does not repeat
// itself gives no rate. Beats missed or doubled are no evidence against a
// regular choice.
PulseRateTracker::RateChoice PulseRateTracker::checkAgainstBeats(const RateChoice& chosen,
                                                                 std::span<const double> pulse, double peakHz,
                                                                 std::size_t first)
{
    const double tolerance = settings_.beatCountTolerance;
    if (!(tolerance > 0.0))
        return chosen;
    const double lowestHz = settings_.lowestBpm / 60.0, highestHz = settings_.highestBpm / 60.0;
    if (chosen.hz <= 0.0) {
        // No candidate was regular: the beats at the peak's own period.
        if (!(peakHz >= lowestHz && peakHz <= highestHz) || beatRegularity(pulse, settings_.framesPerSecond / peakHz, first) <= 0.0)
            return {};
    }
    const BeatCount count = countBeats(beats_, settings_.framesPerSecond);
    if (count.bpm <= 0.0) {
        RateChoice uncounted = chosen;
        uncounted.counted = false;
        return uncounted;
    }
    const double spectralBpm = (chosen.hz > 0.0 ? chosen.hz : peakHz) * 60.0;
    const auto near = [&](double bpm, double target) { return std::fabs(bpm - target) <= tolerance * target; };
    LUMITRA_DEBUG("pulse beat count %.1f bpm (%s) against %.1f", count.bpm, count.complete ? "complete" : "gaps",
                  spectralBpm);
    if (chosen.hz > 0.0 && near(count.bpm, spectralBpm)) {
        RateChoice agreed = chosen;
        agreed.counted = count.complete;
        return agreed;
    }
    if (chosen.hz > 0.0 && near(count.bpm, spectralBpm / 2.0)) {
        const double half = chosen.hz / 2.0;
        const double r = likenessAt(pulse, half);
        const double regular = half >= lowestHz ? beatRegularity(pulse, settings_.framesPerSecond / half, first) : 0.0;
        if (r >= settings_.minimumCorrelation && regular >= settings_.minimumRegularity)
            return {half, r, regular, false};
        return {};
    }
    // A count with beats missing or doubled says nothing against a choice
    // the regularity test passed.
    if (!count.complete) {
        RateChoice uncounted = chosen;
        uncounted.counted = false;
        return uncounted;
    }
    const double countHz = count.bpm / 60.0;
    if (countHz < lowestHz || countHz > highestHz)
        return {};
    // Every interval is one beat; the count's rate must repeat itself too,
    // as far as intervals that swing let it (as much as a held rate must).
    const double r = likenessAt(pulse, countHz);
    if (r < kTrackCorrelationShare * settings_.minimumCorrelation)
        return {};
    return {countHz, r, 1.0, true};
}

// The newest second in which the levels of every usable channel moved far
// more than in the window's typical second: a finger that moves without a
// jump of its level. `endsAt` is the frame after it.
bool PulseRateTracker::findMovement(const Channels& usable, std::size_t first, std::size_t& endsAt) const
{
    if (usable.count == 0)
        return false;
    const std::size_t size = filtered_[usable.channel[0]].size();
    const std::size_t edge = edgeFrames(size);
    const std::size_t blocks = (size - 2 * edge) / kMovementBlock;
    if (blocks < kFewestMovementBlocks)
        return false;
    std::vector<double> moved(blocks, 0.0);
    std::vector<double> spreads(blocks);
    for (std::size_t k = 0; k < usable.count; ++k) {
        const std::vector<double>& values = filtered_[usable.channel[k]];
        for (std::size_t b = 0; b < blocks; ++b) {
            double squares = 0.0;
            for (std::size_t i = edge + b * kMovementBlock; i < edge + (b + 1) * kMovementBlock; ++i)
                squares += values[i] * values[i];
            spreads[b] = std::sqrt(squares / kMovementBlock);
        }
        std::vector<double> sorted = spreads;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(blocks / 2), sorted.end());
        const double typical = sorted[blocks / 2];
        for (std::size_t b = 0; b < blocks; ++b)
            moved[b] += typical > 0.0 ? spreads[b] / typical / static_cast<double>(usable.count) : 0.0;
    }
    for (std::size_t b = blocks; b-- > 0;) {
        if (moved[b] > settings_.movementFactor) {
            endsAt = first + edge + (b + 1) * kMovementBlock;
            return true;
        }
    }
    return false;
}

// A rate away from the established one must hold for a few seconds before
// it replaces it; until then it is not shown.
bool PulseRateTracker::holdsAgainstTrack(double hz)
{
    if (track_ > 0.0 && std::fabs(hz * 60.0 - track_) > kTrackTolerance * track_) {
        if (++departures_ < kDeparturesBeforeNewTrack)
            return false;
        track_ = 0.0;
    }
    departures_ = 0;
    return true;
}

// The estimate for the chosen rate, with the chosen channel's spectrum for
// the chart. It counts as good once the newest estimates agree, and then
// becomes the established rate.
HeartrateEstimate PulseRateTracker::estimateFor(const RateChoice& chosen, std::size_t framesRead)
{
    check_ = PulseCheck::Pulse;
    const double bpm = chosen.hz * 60.0;
    recent_.push_back(bpm);
    const auto agreeing = static_cast<std::size_t>(std::max(1, settings_.agreeingEstimates));
    if (recent_.size() > agreeing)
        recent_.erase(recent_.begin());
    const auto [lowest, highest] = std::minmax_element(recent_.begin(), recent_.end());
    const bool agree = recent_.size() == agreeing && (*highest - *lowest) <= settings_.agreementPercent / 100.0 * bpm;
    if (agree && settings_.followsTrack)
        track_ = bpm;

    HeartrateEstimate estimate;
    const double binHz = settings_.framesPerSecond / kTransformLength;
    estimate.index = std::lround(chosen.hz / binHz);
    estimate.heartrate = static_cast<float>(bpm);
    estimate.diffPercent = agree ? static_cast<float>(100.0 * chosen.correlation * chosen.regularity) : 0.0f;
    estimate.beatsCounted = chosen.counted;
    estimate.framesRead = static_cast<int>(framesRead);
    const int lowCut = static_cast<int>(std::lround(settings_.lowestBpm / 60.0 / binHz));
    const auto [least, greatest] = extremesOf(power_, lowCut + 1, kBins, estimate.min);
    estimate.max = greatest;
    estimate.min = least;
    const int last = std::min(kBins, lowCut + 1 + kValuesLength);
    estimate.values.reserve(static_cast<std::size_t>(std::max(0, last - lowCut - 1)));
    for (int k = lowCut + 1; k < last; ++k)
        estimate.values.push_back({k, static_cast<float>(power_[static_cast<std::size_t>(k)])});
    return estimate;
}

HeartrateEstimate PulseRateTracker::update(std::span<const float> red, std::span<const float> green,
                                           std::span<const float> blue)
{
    const std::size_t n = std::min({red.size(), green.size(), blue.size()});
    if (n < static_cast<std::size_t>(settings_.minimumFrames))
        return refuse(PulseCheck::Collecting);
    const Traces traces{red.first(n), green.first(n), blue.first(n)};

    const std::size_t firstBeforeSteps = windowStart(n);
    std::array<double, 3> means = meansFrom(traces, firstBeforeSteps);
    const PreparedStarts preparedFrom = prepareAndFollowSteps(traces, means);
    const std::size_t first = windowStart(n);
    if (n - first < static_cast<std::size_t>(settings_.minimumFrames))
        return refuse(segmentStart_ > 0 ? PulseCheck::Moved : PulseCheck::Collecting);
    if (first != firstBeforeSteps)
        means = meansFrom(traces, first);
    if (const auto problem = lensLightProblem(means))
        return refuse(*problem);

    const Channels usable = filterUsableChannels(traces, first, means, preparedFrom);
    std::size_t movedUntil = 0;
    if (settings_.movementFactor > 0.0 && findMovement(usable, first, movedUntil) && movedUntil > segmentStart_) {
        LUMITRA_DEBUG("pulse movement until frame %zu", movedUntil);
        segmentStart_ = movedUntil;
        skewCount_ = 0;
        track_ = 0.0;
        departures_ = 0;
        return refuse(PulseCheck::Moved);
    }
    const ChannelPulse best = clearestChannel(usable);
    if (best.channel < 0)
        return refuse(PulseCheck::Clipped);
    LUMITRA_DEBUG("pulse channel %d share %.2f peak %.1f bpm", best.channel, best.peakShare, best.peakHz * 60.0);
    if (best.peakShare < settings_.minimumPeakShare)
        return refuse(PulseCheck::NoPulse);

    const std::vector<double>& pulse = filtered_[static_cast<std::size_t>(best.channel)];
    power_ = powers_[static_cast<std::size_t>(best.channel)]; // for the candidates and the chart
    const RateChoice chosen = checkAgainstBeats(chooseRate(pulse, best.peakHz, first), pulse, best.peakHz, first);
    if (chosen.hz <= 0.0 || !holdsAgainstTrack(chosen.hz))
        return refuse(PulseCheck::NoPulse);
    return estimateFor(chosen, n - first);
}

} // namespace lumitra::processing
