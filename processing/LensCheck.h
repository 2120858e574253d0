#pragma once

#include "processing/PulseCheck.h"
#include "processing/PulseRateTracker.h"

#include <span>

namespace lumitra::processing {

// What the newest frames show on the lens, looked at on every frame so that
// advice follows the finger within seconds: the newest second's light (dark,
// clipped, colourless) at once, and a pulse in the newest five seconds, judged
// as the heart rate judges its longer window but each window alone.
class LensCheck {
public:
    static constexpr int kLightFrames = 15;       // the newest second, at 15 frames a second
    static constexpr int kFirstLightFrames = 8;   // frames before the light is judged
    static constexpr int kPulseWindowFrames = 75; // the newest five seconds
    static constexpr int kPulseFirstFrames = 60;  // frames before a pulse is looked for
    static constexpr int kPulseEveryFrames = 5;

    // The heart rate's settings, of which the window is replaced.
    explicit LensCheck(PulseRateSettings heartrate);

    void reset();
    // The three traces hold every frame since the start, oldest first, all of
    // one length; called once for each new frame.
    PulseCheck update(std::span<const float> red, std::span<const float> green, std::span<const float> blue);
    PulseCheck check() const;

private:
    PulseRateTracker pulse_;
    PulseCheck light_ = PulseCheck::Collecting; // Pulse: the light is a fingertip's
    PulseCheck pulseCheck_ = PulseCheck::Collecting;
};

} // namespace lumitra::processing
