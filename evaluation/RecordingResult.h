#pragma once

#include "processing/QualityGrade.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace lumitra::evaluation {

// One side of an evaluated measurement: its final value, the reference over
// the seconds that went into it, and those seconds.
struct EvaluatedSide {
    bool selected = false;
    bool done = false;
    std::optional<double> finalValue;
    std::optional<double> reference;
    int accepted = 0;
    bool unmeasurable = false; // SpO2: the light could not give a value, so the measurement went on without it
    double fromSeconds = 0.0; // the stretch of recording the reference covers
    double toSeconds = 0.0;
    std::string noResult = {}; // why a selected side gave no final value; empty when it gave one
    // The reference over the same seconds moved by the evaluation's lag; set
    // in the evaluating process, never handed between processes.
    std::optional<double> laggedReference = {};

    std::optional<double> error() const
    {
        if (!finalValue || !reference)
            return std::nullopt;
        return *finalValue - *reference;
    }
};

// Beat-to-beat variability measured over a stretch of recording, and the
// strap's over the same stretch, in milliseconds.
struct EvaluatedHrv {
    std::optional<double> sdnn;
    std::optional<double> rmssd;
    int intervals = 0;
    int rejected = 0;
    std::optional<double> referenceSdnn;
    std::optional<double> referenceRmssd;
    int referenceIntervals = 0;
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    std::string status = {}; // as the measurement's report names it
    std::string grade = {};  // likewise; empty without figures
};

// The independent rate (tools/independent-rate) over the seconds the heart
// rate's reference covers, from the recording's own levels.
struct EvaluatedIndependent {
    std::optional<double> rate;     // from the spectrum
    std::optional<double> beatRate; // from the beats counted
    std::string colour = {};        // the colour it read; empty without a rate
};

// What the evaluation of one measurement of a recording gave.
struct RecordingResult {
    std::string recording; // file name, with "@Ns" for a measurement started N s in
    std::string file;      // the signal file as found
    std::string layout;    // "mths", "uw-oximetry", "welltory", "own"
    int startSecond = 0;
    std::string outcome;   // as `lumitra measure` names it, or "error"
    double seconds = 0.0;  // START to the end
    int storedRecords = 0; // history records the measurement left in its data directory
    std::string problem;   // what went wrong when outcome is "error"
    EvaluatedSide heartrate;
    EvaluatedSide spo2;
    std::optional<EvaluatedHrv> hrv; // when the heart rate was measured
    // The stored result's grade and its evidence; none when nothing was stored.
    std::optional<processing::ResultQuality> quality;
    // When the evaluation asked for it and the recording is a trace.
    std::optional<EvaluatedIndependent> independent;
    // The seconds the references were moved by for `laggedReference`; none
    // when the evaluation lags nothing.
    std::optional<double> referenceLagSeconds;

    bool finished() const { return outcome == "finished"; }
    // "good", "fair" or "poor"; empty without a grade.
    std::string grade() const { return quality ? std::string(processing::qualityGradeName(quality->grade)) : ""; }

    // The full form, also used to hand results between processes.
    nlohmann::ordered_json toJson() const;
    static RecordingResult fromJson(const nlohmann::json& json);
    // The entry of `lumitra evaluate --json`'s "recordings" list.
    nlohmann::ordered_json toReportJson() const;
};

} // namespace lumitra::evaluation
