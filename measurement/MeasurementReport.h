#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "processing/BeatIntervals.h"
#include <vector>

namespace lumitra {

// How a measurement ended.
enum class MeasurementOutcome { Finished, WeakSignal, NoPulse, SourceEnded, Stopped, CameraError };

const char* outcomeName(MeasurementOutcome outcome);

struct AcceptedValue {
    int frame = 0;    // the frame counter when the value was accepted
    float value = 0.0f;
    float diffPercent = 0.0f; // heart rate only
};

struct MeasurementSide {
    bool selected = false;
    bool done = false;
    std::optional<float> finalValue;
    std::vector<AcceptedValue> accepted;
};

// What one measurement did, as `lumitra measure --json` prints it and the
// evaluation reads it. The JSON layout is a stable interface:
// {"outcome", "seconds", "frames": {"delivered", "stored", "dropped"},
//  "heartrate": {"selected", "done", "final", "accepted": [{"frame", "value", "diffPercent"}]},
//  "spo2": {"selected", "done", "final", "accepted": [{"frame", "value"}]}}
struct MeasurementReport {
    MeasurementOutcome outcome = MeasurementOutcome::Stopped;
    double seconds = 0.0; // clock time from START to the end
    long long framesDelivered = 0;
    long long framesStored = 0;
    long long framesDropped = 0;
    MeasurementSide heartrate;
    MeasurementSide spo2;
    std::string advice; // the newest finger advice ("Hold still", ...), or empty
    std::vector<double> beats; // seconds from START of the beats of the final heart rate's window
    std::optional<HeartRateVariability> hrv; // of those beats, when enough are clean

    nlohmann::ordered_json toJson() const;
};

} // namespace lumitra
