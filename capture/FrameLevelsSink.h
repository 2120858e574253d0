#pragma once

#include "capture/FrameReduction.h"

namespace lumitra::capture {

// Receives each handled frame's colour levels, on the main queue, once per
// frame: the reducer's output, the measurement's input.
class FrameLevelsSink {
public:
    virtual ~FrameLevelsSink() = default;
    virtual void takeLevels(const FrameLevels& levels) = 0;
    // Every frame that has colour levels, with its time in the source: the
    // ones thinned out to 15 a second too (`delivered` false; a video's are
    // not reduced), and each delivered one just before takeLevels().
    virtual void frameTimed(double /*seconds*/, const FrameLevels& /*levels*/, bool /*delivered*/) {}
    // The frames came from a recording and it has ended.
    virtual void sourceEnded() {}
};

} // namespace lumitra::capture
