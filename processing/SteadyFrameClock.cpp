#include "processing/SteadyFrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumitra::processing {
namespace {

// A step longer than this many typical steps is frames missing, not frames
// delivered late: bunching moves a frame by up to a step, not more.
constexpr double kMissingFramesSteps = 3.0;

// A median step this share away from half the median two-step span is one
// of two kinds of step that alternate: the frames come in bunches.
constexpr double kBunchedShare = 0.1;

double medianOf(std::vector<double>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The mean of the middle half: a frame's lateness does not flip it between
// two values as a median would for stamps late every other frame.
double middleMean(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    const std::size_t quarter = values.size() / 4;
    double sum = 0.0;
    for (std::size_t i = quarter; i < values.size() - quarter; ++i)
        sum += values[i];
    return sum / static_cast<double>(values.size() - 2 * quarter);
}

// Half the median span of two steps (at least three frames): a frame late
// shortens one step and lengthens the next by as much.
double halfTwoStepSpan(std::span<const double> seconds)
{
    std::vector<double> spans;
    spans.reserve(seconds.size() - 2);
    for (std::size_t i = 0; i + 2 < seconds.size(); ++i)
        spans.push_back((seconds[i + 2] - seconds[i]) / 2.0);
    return medianOf(spans);
}

} // namespace

std::vector<double> steadyFrameTimes(std::span<const double> seconds, int halfWindow)
{
    std::vector<double> steady(seconds.begin(), seconds.end());
    const std::size_t count = seconds.size();
    if (count < 3 || halfWindow < 1)
        return steady;
    // Stamps that need steady times jitter: half the two-step span, whatever the median step says.
    const double step = halfTwoStepSpan(seconds);
    // Each run of frames between gaps on its own; in it an even number of
    // neighbours, as many before as after where the run allows, so that
    // frames late every other one weigh as much as the others.
    std::vector<double> moved;
    std::size_t runStart = 0;
    for (std::size_t next = 1; next <= count; ++next) {
        if (next < count && seconds[next] - seconds[next - 1] <= kMissingFramesSteps * step)
            continue;
        const auto begin = static_cast<std::ptrdiff_t>(runStart), end = static_cast<std::ptrdiff_t>(next);
        const std::ptrdiff_t window = std::min<std::ptrdiff_t>(2 * static_cast<std::ptrdiff_t>(halfWindow), end - begin);
        for (std::ptrdiff_t at = begin; at < end; ++at) {
            const std::ptrdiff_t first = std::clamp<std::ptrdiff_t>(at - window / 2, begin, end - window);
            moved.clear();
            for (std::ptrdiff_t j = first; j < first + window; ++j)
                moved.push_back(seconds[static_cast<std::size_t>(j)] - static_cast<double>(j - at) * step);
            steady[static_cast<std::size_t>(at)] = middleMean(moved);
        }
        runStart = next;
    }
    // Still in order, however the means fell.
    for (std::size_t i = 1; i < count; ++i)
        steady[i] = std::max(steady[i], steady[i - 1] + 1e-6);
    return steady;
}

double typicalFrameStep(std::span<const double> seconds)
{
    if (seconds.size() < 3)
        return seconds.size() == 2 ? seconds[1] - seconds[0] : 0.0;
    std::vector<double> steps;
    for (std::size_t i = 0; i + 1 < seconds.size(); ++i)
        steps.push_back(seconds[i + 1] - seconds[i]);
    const double step = medianOf(steps), span = halfTwoStepSpan(seconds);
    return std::fabs(step - span) <= kBunchedShare * span ? step : span;
}

double roughness(std::span<const double> seconds, std::span<const float> values)
{
    const std::size_t count = std::min(seconds.size(), values.size());
    if (count < 3)
        return 0.0;
    double off = 0.0, steps = 0.0;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const double a = values[i - 1], b = values[i], c = values[i + 1];
        const double span = seconds[i + 1] - seconds[i - 1];
        const double share = span > 0.0 ? (seconds[i] - seconds[i - 1]) / span : 0.5;
        const double line = a + share * (c - a);
        off += (b - line) * (b - line);
        steps += (b - a) * (b - a);
    }
    return steps > 0.0 ? off / steps : 0.0;
}

} // namespace lumitra::processing
