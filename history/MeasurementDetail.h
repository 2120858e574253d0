#pragma once

#include "history/ResultGrade.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::history {

// One accepted heart-rate estimate, for the heart rate over time.
struct RatePoint {
    float seconds = 0; // from the first frame measured
    float bpm = 0;
    bool operator==(const RatePoint&) const = default;
};

// Beat-to-beat variability of clean intervals, in milliseconds.
struct RecordVariability {
    double sdnn = 0;
    double rmssd = 0;
    int intervals = 0; // the clean intervals behind them
    std::optional<ResultGrade> grade;
};

// What the detail view of one measurement shows beside its values, as the
// measurement handed it over at its end. Records of older versions and
// imported ones have none.
struct MeasurementDetail {
    // Below this many frames a second beats are timed too coarsely for
    // their variability to mean anything.
    static constexpr double kLeastVariabilityFrameRate = 25.0;

    double frameRate = 0; // frames a second the beats were timed on
    // The pulse of the final heart-rate window, evenly spaced over
    // `pulseSeconds`, oldest first.
    std::vector<float> pulse;
    double pulseSeconds = 0;
    std::vector<float> beats; // the beats in that window, seconds from its start
    std::vector<RatePoint> heartrates;
    // As the beat timer gave them over the whole measurement; none when it
    // had too few clean intervals.
    std::optional<double> sdnn;
    std::optional<double> rmssd;
    int variabilityIntervals = 0;
    std::optional<ResultGrade> variabilityGrade; // how far they can be trusted
    // What kept the record's grade from good, by the measurement's names
    // ("few-beats", "irregular-beats", "rate-disagrees", "rate-changed",
    // "weak-pulse", "moved", "clipped", "beats-uncounted"); the screens pass
    // over a name they do not know.
    std::vector<std::string> gradeConcerns;

    // SDNN and RMSSD when both are there and the frame rate can carry them.
    std::optional<RecordVariability> variability() const
    {
        if (!sdnn || !rmssd || frameRate < kLeastVariabilityFrameRate)
            return std::nullopt;
        return RecordVariability{*sdnn, *rmssd, variabilityIntervals, variabilityGrade};
    }

    bool operator==(const MeasurementDetail&) const = default;
};

} // namespace lumitra::history
