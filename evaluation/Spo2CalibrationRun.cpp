/*
 * Simulates correcting SpO2 estimates with one reference reading from the start of a recording,
 * and scores the corrected values on later measurements of that recording. The simulation collects
 * the readings, then the estimates they belong to, then the later measurements, and picks a slope
 * for each fold from the other folds. Three ways of using the reading are scored over those later
 * measurements: a fixed slope, the chosen slopes, and repeating the reading unchanged. The JSON
 * and text forms only present the stored run.
 */
#include "evaluation/Spo2CalibrationRun.h"

#include "evaluation/HeldOutSpo2.h"
#include "processing/Spo2Calibration.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace lumitra::evaluation {
namespace {

// A later measurement to be corrected. Its reading and the estimate at that reading are shared by
// all points of the same recording; the fold decides which slope applies.
struct Calibrated {
    int fold = 0;
    processing::Spo2CalibrationPoint point;
};

nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string cell(const std::optional<double>& value, const char* pattern)
{
    if (!value)
        return "--";
    // snprintf cuts longer text to this size; the pattern must take exactly one double.
    char text[64];
    std::snprintf(text, sizeof text, pattern, *value);
    return text;
}

// Corrects each point with its own fold's slope. A point whose fold has no slope, or for which no
// calibration can be made, is dropped, so the answer can be shorter than the input.
std::vector<ScoredSpo2> scored(const std::vector<Calibrated>& points, const std::map<int, double>& slopeByFold)
{
    std::vector<ScoredSpo2> values;
    for (const auto& entry : points) {
        const auto slope = slopeByFold.find(entry.fold);
        if (slope == slopeByFold.end())
            continue;
        const auto calibration =
            processing::Spo2Calibration::from(entry.point.reading, entry.point.estimateAtReading, slope->second);
        if (calibration)
            values.push_back({entry.fold, calibration->apply(entry.point.estimate), entry.point.reference});
    }
    return values;
}

} // namespace

std::vector<double> spo2SlopeCandidates()
{
    std::vector<double> slopes;
    // Counted in whole tenths, since adding 0.1 again and again would gather rounding errors; the
    // slopes run from 0.1 to 10.0.
    for (int tenth = 1; tenth <= 100; ++tenth)
        slopes.push_back(tenth / 10.0);
    return slopes;
}

Spo2CalibrationRun simulateSpo2Calibration(const std::vector<EvaluationRecording>& recordings,
                                           const std::vector<PlannedMeasurement>& plan,
                                           const std::vector<RecordingResult>& results, const SubjectFolds& folds,
                                           double firstSeconds)
{
    Spo2CalibrationRun run;
    run.firstSeconds = firstSeconds;
    const std::size_t count = std::min(plan.size(), results.size());
    // Keyed by recording index. A recording without a usable reading in the first seconds has no
    // entry, which keeps it out of all the steps below.
    std::map<std::size_t, double> readings;
    for (std::size_t r = 0; r < recordings.size(); ++r)
        if (const auto reading = referenceMedian(recordings[r].reference.spo2, 0.0, firstSeconds))
            readings[r] = *reading;
    run.recordings = static_cast<int>(readings.size());

    // The estimate each reading calibrates: the first measurement's.
    std::map<std::size_t, double> estimateAtReading;
    // A pass of its own, so that a later measurement finds its recording's estimate even if the
    // plan lists it before the one started at 0.
    for (std::size_t m = 0; m < count; ++m) {
        const auto& spo2 = results[m].spo2;
        if (plan[m].startSecond == 0 && readings.count(plan[m].recording) && results[m].outcome != "error" &&
            spo2.selected && spo2.finalValue)
            estimateAtReading[plan[m].recording] = *spo2.finalValue;
    }
    run.calibrated = static_cast<int>(estimateAtReading.size());

    std::vector<Calibrated> later;
    std::vector<ScoredSpo2> held;
    for (std::size_t m = 0; m < count; ++m) {
        const auto recording = plan[m].recording;
        const auto& spo2 = results[m].spo2;
        const auto at = estimateAtReading.find(recording);
        // Leaves out measurements begun while the reading was being taken: with 30 first seconds,
        // a start at 15 is skipped and a start at 30 is scored. An entry in estimateAtReading
        // implies one in readings, so the lookups by index below do not add any.
        if (at == estimateAtReading.end() || plan[m].startSecond < firstSeconds || results[m].outcome == "error" ||
            !spo2.selected || !spo2.finalValue || !spo2.reference)
            continue;
        const int fold = folds.of(recording);
        later.push_back({fold, {readings[recording], at->second, *spo2.finalValue, *spo2.reference}});
        // Same measurements as in `later`, with the reading itself standing as the predicted
        // value.
        held.push_back({fold, readings[recording], *spo2.reference});
    }

    const auto population = spo2Population(plan, results, folds);
    std::map<int, double> offsetOnly;
    std::map<int, double> chosen;
    const auto candidates = spo2SlopeCandidates();
    for (int fold = 0; fold < folds.count(); ++fold) {
        offsetOnly[fold] = processing::Spo2Calibration::kOffsetOnly;
        std::vector<processing::Spo2CalibrationPoint> others;
        // Holding back the fold's own points keeps its subjects' references from shaping the slope
        // they are scored with.
        for (const auto& entry : later)
            if (entry.fold != fold)
                others.push_back(entry.point);
        const auto slope = processing::Spo2Calibration::bestSlope(others, candidates);
        // Pushed even when there is no slope, so that the position stays the fold's number. Such a
        // fold gets no entry in `chosen`, and scored() then skips its points.
        run.slopeByFold.push_back(slope);
        if (slope)
            chosen[fold] = *slope;
    }
    std::vector<processing::Spo2CalibrationPoint> all;
    for (const auto& entry : later)
        all.push_back(entry.point);
    // Only reported: the populationSlope score uses the slopes by fold, since this one has seen
    // every point it would be scored on.
    run.slopeOnAll = processing::Spo2Calibration::bestSlope(all, candidates);
    run.offsetOnly = scoreSpo2(scored(later, offsetOnly), population);
    run.populationSlope = scoreSpo2(scored(later, chosen), population);
    run.holdingTheReading = scoreSpo2(held, population);
    return run;
}

nlohmann::ordered_json Spo2CalibrationRun::toJson() const
{
    nlohmann::ordered_json slopes = nlohmann::ordered_json::array();
    for (const auto& slope : slopeByFold)
        slopes.push_back(optionalNumber(slope));
    // The slopes are added to the score's own object, so they appear beside its figures; a fold
    // without a slope is written as null.
    auto slope = populationSlope.toJson();
    slope["slopeByFold"] = std::move(slopes);
    slope["slopeOnAll"] = optionalNumber(slopeOnAll);
    return {{"firstSeconds", firstSeconds},
            {"reading", "the reference's median over the first seconds"},
            {"calibrates", "the measurement started at 0 s; scored: those started after the first seconds"},
            {"recordings", recordings},
            {"calibrated", calibrated},
            {"offsetOnly", offsetOnly.toJson()},
            {"populationSlope", std::move(slope)},
            {"holdingTheReading", holdingTheReading.toJson()}};
}

std::string Spo2CalibrationRun::text() const
{
    // Listed in fold order with a placeholder for a missing slope: 1.2, none and 0.9 give "1.2,
    // --, 0.9".
    std::string slopes;
    for (const auto& slope : slopeByFold)
        slopes += (slopes.empty() ? "" : ", ") + cell(slope, "%.1f");
    return "SpO2 calibrated from the reference's median over the first " + cell(firstSeconds, "%g") +
           " s (the measurement started at 0 s; " + std::to_string(calibrated) + " of " + std::to_string(recordings) +
           " recordings gave it a value), scored on the measurements started after:\n" +
           "  " + offsetOnly.text("offset only") +
           "  " + populationSlope.text("offset and population slope (by fold " + slopes + "; on all " +
                                       cell(slopeOnAll, "%.1f") + ")") +
           "  " + holdingTheReading.text("holding the reading");
}

} // namespace lumitra::evaluation
