#pragma once

#include "measurement/MeasurementEvents.h"
#include "processing/BeatTimer.h"
#include "processing/QualityGrade.h"
#include "processing/ShownSpo2.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include <vector>

namespace lumitra::measurement {

// How a measurement ended.
enum class MeasurementOutcome { Finished, WeakSignal, NoPulse, SourceEnded, Stopped, CameraError };

const char* outcomeName(MeasurementOutcome outcome);
// How the report names whether the variability was measured: "measured",
// "slow-frames", "few-intervals", "artefacts".
const char* hrvStatusName(processing::HrvStatus status);
// "good", "fair", "poor".
const char* hrvGradeName(processing::HrvGrade grade);

// A grade with its evidence, as the report and the evaluation print it.
nlohmann::ordered_json qualityToJson(const std::optional<processing::ResultQuality>& quality);
// The grade and evidence back from that form; none for null or an unknown grade.
std::optional<processing::ResultQuality> qualityFromJson(const nlohmann::json& json);

struct AcceptedValue {
    int frame = 0;    // the frame counter when the value was accepted
    float value = 0.0f;
    float diffPercent = 0.0f; // heart rate only
    int windowFrames = 0;     // heart rate: the newest frames the estimate read; 0: the row's whole window
};

struct MeasurementSide {
    bool selected = false;
    bool done = false;
    bool unmeasurable = false; // SpO2: the light could not give a value, so the measurement went on without it
    std::optional<float> finalValue; // the estimators' own final value, which the evaluation scores
    // The final value as shown and stored: an SpO2 calibrated when
    // `calibrated`, none while `withheld`.
    std::optional<float> shown;
    bool calibrated = false;
    std::optional<processing::Spo2Withheld> withheld; // SpO2: why it was not measured although selected
    std::vector<AcceptedValue> accepted;
};

// What one measurement did, as `lumitra measure --json` prints it and the
// evaluation reads it. The JSON layout is a stable interface:
// {"outcome", "seconds", "frames": {"delivered", "stored", "dropped"},
//  "heartrate": {"selected", "done", "final", "accepted": [{"frame", "value", "diffPercent"}]},
//  "spo2": {"selected", "done", "final", "accepted": [{"frame", "value"}], "unmeasurable",
//           "estimate", "calibrated", "withheld": "needs-calibration" or null},
//  ("final" is the value shown and stored, null when none is; an SpO2's "estimate" is the estimator's own
//  final value and "accepted" its own values, which a calibration maps to what is shown),
//  "advice": text or null (the caller's words for `end` and `check`), "check": name or null,
//  "demonstration": true when nothing was stored because the frames were not the user's (the bundled
//  sample, the synthetic fingertip),
//  "beats": [s], "hrv": {"sdnn", "rmssd", "intervals", "rejected", "status", "grade", "framesPerSecond",
//  "frameJitter", "from", "to"} or null,
//  "quality": {"grade", "concerns": [name], "beats", "regularity", "beatRate", "disagreement", "rateChange",
//              "perfusion", "movements", "clipped"} or null}
// Beat times are the source's frame times, which a replay takes as time
// from START, as the frame counter's seconds are.
struct MeasurementReport {
    MeasurementOutcome outcome = MeasurementOutcome::Stopped;
    double seconds = 0.0; // clock time from START to the end
    long long framesDelivered = 0;
    long long framesStored = 0;
    long long framesDropped = 0;
    MeasurementSide heartrate;
    MeasurementSide spo2;
    MeasurementEnd end = MeasurementEnd::Stopped; // how the session ended (it tells why SpO2 was given up)
    // The finger check a measurement without a result ended on (what it
    // ended for, or the newest one that was no pulse); none for a stored
    // result, which no finger check contradicts.
    std::optional<processing::PulseCheck> check;
    bool demonstration = false; // not the user's frames: nothing was stored
    // The beats in the window of the newest heart-rate estimate (or the
    // newest window measured), in seconds.
    std::vector<double> beats;
    // Beat-to-beat variability over all frames measured; none when the heart
    // rate was not measured.
    struct Variability {
        processing::HeartrateVariability figures;
        double fromSeconds = 0.0;
        double toSeconds = 0.0;
    };
    std::optional<Variability> hrv;
    // The source's time of each delivered frame, frame counter c at c - 1.
    std::vector<double> frameSeconds;
    // The grade of a stored result and its evidence; none for any other end.
    std::optional<processing::ResultQuality> quality;

    // `advice`: what the caller says at the end of the report, in its own
    // words; empty for nothing.
    nlohmann::ordered_json toJson(const std::string& advice = {}) const;
};

} // namespace lumitra::measurement
