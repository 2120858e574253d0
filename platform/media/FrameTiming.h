#pragma once

#include "platform/queue/MainQueue.h"

#include <cstdint>

namespace lumitra::platform::media::FrameTiming {

// Every camera source of ours delivers 15 frames a second, the rate the
// heart-rate formula counts on.
constexpr int kFramesPerSecond = 15;

// A source started at time T delivers its frame k (k = 0, 1, ...) at
// T + frameOffset(k): (k + 1)/15 s, truncated to whole microseconds. The
// offset is computed from k each time, so it never drifts.
constexpr queue::MainQueue::Duration frameOffset(std::int64_t k)
{
    return queue::MainQueue::Duration((k + 1) * 1'000'000 / kFramesPerSecond);
}

// Faster sources are thinned to this rate by FrameSlotFilter: of the frames
// whose times fall into one 1/15 s slot only the first is delivered.

} // namespace lumitra::platform::media::FrameTiming
