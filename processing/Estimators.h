#pragma once

#include "processing/HeartrateEstimate.h"
#include "processing/PulseCheck.h"

#include <cstddef>
#include <span>

namespace lumitra::platform::foundation {
class TextSink;
} // namespace lumitra::platform::foundation

namespace lumitra::processing {


// The newest colour traces an SpO2 estimate reads, oldest value first.
struct ColourTraces {
    std::span<const float> red;
    std::span<const float> green;
    std::span<const float> blue;
};

// The estimators as the measurement control uses them, so that a test can
// script their answers. They are handed the samples; what they keep between
// calls is their own.
class HeartrateEstimator {
public:
    virtual ~HeartrateEstimator() = default;
    virtual void reset() = 0;
    // pulse: the whole pulse trace so far, oldest first.
    virtual HeartrateEstimate calculateHeartrate(std::span<const float> pulse) = 0;
    // The same with the colour traces beside it, for an estimator that
    // reads them.
    virtual HeartrateEstimate calculateHeartrate(std::span<const float> pulse, const ColourTraces&)
    {
        return calculateHeartrate(pulse);
    }
    // acceptedEstimates: how many estimates the measurement has accepted.
    virtual bool isDone(std::size_t acceptedEstimates) const = 0;
    // What the newest frames show on the lens; an estimator that does not
    // look stays "collecting".
    virtual PulseCheck pulseCheck() const { return PulseCheck::Collecting; }
    // Called on every measured frame with the colour traces so far, after
    // the frame's estimate if it had one; what the lens shows now.
    virtual PulseCheck checkFrames(const ColourTraces&) { return pulseCheck(); }
    // True when checkFrames looks at every frame itself: then "collecting"
    // means that it has not seen enough frames yet, not that it cannot tell.
    virtual bool checksEveryFrame() const { return false; }
    // Frames collected before the first estimate (at most the window); an
    // estimator that needs its whole window waits for it.
    virtual std::size_t framesBeforeFirstEstimate(std::size_t windowFrames) const { return windowFrames; }
};

class Spo2Estimator {
public:
    virtual ~Spo2Estimator() = default;
    virtual void reset() = 0;
    virtual float calculateSpo2(const ColourTraces& traces, platform::foundation::TextSink* label) = 0;
    virtual bool isDone(std::size_t acceptedValues) const = 0;
    // False when the newest window's light cannot give an SpO2 at all (red
    // dark or clipped, or no second colour beside it), whatever the pulse.
    virtual bool lightCanGiveSpo2() const { return true; }
};

} // namespace lumitra::processing
