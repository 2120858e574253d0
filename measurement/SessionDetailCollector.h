#pragma once

#include "capture/FrameReduction.h"
#include "measurement/SessionDetail.h"
#include "processing/BeatTimer.h"

#include <span>
#include <vector>

namespace lumitra::measurement {

// Gathers over one measurement what its detail needs that the traces do
// not keep: every frame with its time in the source (the thinned-out ones
// too, for the beat timer) and the frame of each accepted heart rate.
class SessionDetailCollector {
public:
    explicit SessionDetailCollector(processing::BeatTimerSettings beatTimer = {}) : beatTimer_(beatTimer) {}

    void reset();
    // Each frame of the camera, `delivered` false for one thinned out.
    void addFrame(double seconds, const capture::FrameLevels& levels, bool delivered);
    // A heart rate accepted on frame counter `frame` (frame c is the c-th delivered).
    void heartrateAccepted(int frame, float bpm);

    // The detail at the end of a measurement whose stored pulse values are
    // `pulse` (the newest delivered frames, oldest first), with
    // `windowFrames` in a heart-rate window. Empty pulse and beats without
    // an accepted heart rate.
    SessionDetail finish(std::span<const float> pulse, int windowFrames) const;

private:
    processing::BeatTimer beatTimer_;
    std::vector<double> deliveredSeconds_; // frame counter c at c - 1
    struct Accepted {
        int frame;
        float bpm;
    };
    std::vector<Accepted> accepted_;
};

} // namespace lumitra::measurement
