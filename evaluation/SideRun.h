#pragma once

#include "evaluation/RecordingResult.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace lumitra::evaluation {

// What a measurement of one side alone gave, kept small: a sweep holds
// hundreds of thousands of them.
struct SideRun {
    // Unmeasurable: the SpO2 side found that the light cannot give a value,
    // so a measurement of both sides finishes with the heart rate alone.
    enum class End : unsigned char { Finished, WeakSignal, Other, NoPulse, Unmeasurable };
    End end = End::Other;
    float seconds = 0.0f; // START to the end
    std::optional<float> finalValue;
    std::optional<float> reference;
    // The seconds the reference covers, so that a lagged one can be worked out.
    float fromSeconds = 0.0f;
    float toSeconds = 0.0f;

    bool done() const { return end == End::Finished; }

    static SideRun from(const RecordingResult& result, const EvaluatedSide& side);
    nlohmann::json toJson() const;
    static SideRun fromJson(const nlohmann::json& json);
};

// What the measurement of both sides would give, worked out from the two
// one-side measurements of the same recording. The sides share nothing but
// the frames: a measurement finishes when both complete, the weak-signal
// stop of the SpO2 side ends it (and keeps a heart rate only when that side
// completed first; on the same frame the heart rate comes first), and so does
// the heart-rate side's no-pulse stop (keeping an SpO2 completed before it);
// an SpO2 side that cannot measure lets the heart rate finish alone, and so
// does one that has not completed `spo2SecondsAfterHeartrate` (the SpO2
// row's "secondsAfterHeartrate"; 0: no such wait) after the heart rate.
struct CombinedMeasurement {
    bool finished = false;
    bool weakSignal = false;
    double seconds = 0.0;
    std::optional<float> heartrate; // final heart rate, when shown
    std::optional<float> heartrateReference;
    std::optional<float> spo2;
    std::optional<float> spo2Reference;
    bool noPulse = false;
};

CombinedMeasurement combineSides(const SideRun& heartrate, const SideRun& spo2, double spo2SecondsAfterHeartrate = 0.0);

} // namespace lumitra::evaluation
