#pragma once

#include "processing/HeartrateEstimate.h"
#include "processing/PulseCheck.h"

namespace lumitra {

class TextSink;

// The estimators as the measurement control uses them, so that a test can
// script their answers.
class HeartrateEstimator {
public:
    virtual ~HeartrateEstimator() = default;
    virtual void reset() = 0;
    virtual HeartrateEstimate calculateHeartrate() = 0;
    virtual bool isDone() const = 0;
    // What the newest estimate found on the lens; an estimator that does
    // not look stays "collecting".
    virtual PulseCheck pulseCheck() const { return PulseCheck::Collecting; }
};

class Spo2Estimator {
public:
    virtual ~Spo2Estimator() = default;
    virtual void reset() = 0;
    virtual float calculateSpo2(TextSink* label) = 0;
    virtual bool isDone() const = 0;
};

} // namespace lumitra
