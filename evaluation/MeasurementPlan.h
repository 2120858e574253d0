#pragma once

#include "evaluation/EvaluationRecording.h"

#include <cstddef>
#include <vector>

namespace lumitra::evaluation {

// One measurement to make: START tapped `startSecond` seconds into a
// recording, which then replays from there.
struct PlannedMeasurement {
    std::size_t recording = 0; // index into the recordings
    int startSecond = 0;
};

struct MeasurementPlanOptions {
    // A measurement also starts every so many seconds into a long trace, as
    // long as `limitSeconds` of it remain; 0: only at the start.
    int everySeconds = 0;
    // STOP is tapped this long after START; 0: no limit.
    double limitSeconds = 60.0;
};

// Every recording is measured from its start; with `everySeconds` also from
// later starts. Videos are measured from their start only.
std::vector<PlannedMeasurement> planMeasurements(const std::vector<EvaluationRecording>& recordings,
                                                 const MeasurementPlanOptions& options);

} // namespace lumitra::evaluation
