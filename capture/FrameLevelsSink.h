#pragma once

#include "capture/FrameReduction.h"

namespace lumitra {

// Receives each handled frame's colour levels, on the main queue, once per
// frame: the reducer's output, the measurement's input.
class FrameLevelsSink {
public:
    virtual ~FrameLevelsSink() = default;
    virtual void takeLevels(const FrameLevels& levels) = 0;
    // The frames came from a recording and it has ended.
    virtual void sourceEnded() {}
};

} // namespace lumitra
