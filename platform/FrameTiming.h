#pragma once

#include "platform/MainQueue.h"

#include <cstdint>

namespace lumitra::FrameTiming {

// Every camera source of ours delivers 15 frames a second, the rate the
// heart-rate formula counts on.
constexpr int kFramesPerSecond = 15;

// A source started at time T delivers its frame k (k = 0, 1, ...) at
// T + frameOffset(k): (k + 1)/15 s, truncated to whole microseconds. The
// offset is computed from k each time, so it never drifts.
constexpr MainQueue::Duration frameOffset(std::int64_t k)
{
    return MainQueue::Duration((k + 1) * 1'000'000 / kFramesPerSecond);
}

// The 1/15 s slot into which an instant `numerator / denominator` seconds
// after a source's first frame falls, rounded down. Of all frames in one
// slot only the first is delivered; the others count as dropped.
constexpr std::int64_t slotOf(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t scaled = numerator * kFramesPerSecond;
    // Floor division, also for instants before the first frame.
    return scaled >= 0 ? scaled / denominator : -((-scaled + denominator - 1) / denominator);
}

} // namespace lumitra::FrameTiming
