#include "evaluation/RecordingEvaluator.h"

#include "evaluation/FreshDataDirectory.h"
#include "evaluation/NoHistoryRecorder.h"
#include "processing/SelectedEstimators.h"
#include "history/HistoryStore.h"
#include "measurement/MeasurementRun.h"
#include "lifecycle/StoredMeasurementRecorder.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/RecordingCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace lumitra {
namespace {

constexpr double kFramesPerSecond = 15.0;
constexpr std::size_t kNewestHeartrates = 11; // the final heart rate is their median
constexpr double kSliceSlackSeconds = 1.0;

std::shared_ptr<CaptureDevice> openSource(const EvaluationRecording& recording, int startSecond, double limitSeconds,
                                          std::string& error)
{
    if (recording.isVideo) {
        auto device = std::make_shared<RecordingCaptureDevice>(recording.signalFile);
        if (!device->openInput(error))
            return nullptr;
        return device;
    }
    const auto& all = *recording.samples;
    if (recording.timesMs) {
        // The frames from the start second on, their times counted from it.
        const auto& times = *recording.timesMs;
        const double from = startSecond * 1000.0;
        const double to = limitSeconds > 0 ? from + (limitSeconds + kSliceSlackSeconds) * 1000.0
                                           : std::numeric_limits<double>::infinity();
        std::vector<MeanColour> slice;
        std::vector<double> sliceTimes;
        for (std::size_t i = 0; i < all.size() && i < times.size(); ++i) {
            if (times[i] >= from && times[i] < to) {
                slice.push_back(all[i]);
                sliceTimes.push_back(times[i] - from);
            }
        }
        auto device = std::make_shared<TraceCaptureDevice>(recording.name, std::move(slice), std::move(sliceTimes));
        if (!device->openInput(error))
            return nullptr;
        return device;
    }
    const auto first = std::min(all.size(), static_cast<std::size_t>(std::llround(startSecond * recording.sampleRate)));
    auto last = all.size();
    if (limitSeconds > 0)
        last = std::min(last, first + static_cast<std::size_t>(std::ceil((limitSeconds + kSliceSlackSeconds) *
                                                                            recording.sampleRate)));
    std::vector<MeanColour> slice(all.begin() + static_cast<std::ptrdiff_t>(first),
                                  all.begin() + static_cast<std::ptrdiff_t>(last));
    auto device = std::make_shared<TraceCaptureDevice>(recording.name, std::move(slice), recording.sampleRate);
    if (!device->openInput(error))
        return nullptr;
    return device;
}

int spo2WindowFrames(const TuningSettings& settings, const std::string& modelKey)
{
    if (spo2EstimatorName(settings.spo2()) == kCalibratedSpo2Estimator)
        return calibratedSpo2SettingsFrom(settings.spo2()).windowFrames;
    if (settings.spo2().boolean("useNewAlgorithm"))
        return settings.spo2().integer("rawDataSize");
    return modelKey == "iphone4" || modelKey == "iphone4s" ? 150 : 90;
}

// The stretch covered by the windows ending at the given frames.
void coverWindows(EvaluatedSide& side, int firstFrame, int lastFrame, int windowFrames)
{
    side.fromSeconds = std::max(0.0, (firstFrame - std::max(windowFrames, 1)) / kFramesPerSecond);
    side.toSeconds = lastFrame / kFramesPerSecond;
}

EvaluatedSide evaluateSide(const MeasurementSide& side, const MeasurementReport& report, std::size_t valuesUsed,
                           int windowFrames, const std::vector<double>& readings)
{
    EvaluatedSide result;
    result.selected = side.selected;
    result.done = side.done;
    result.accepted = static_cast<int>(side.accepted.size());
    if (side.finalValue && std::isfinite(*side.finalValue))
        result.finalValue = *side.finalValue;
    if (side.done && !side.accepted.empty()) {
        const std::size_t used = std::min(valuesUsed, side.accepted.size());
        coverWindows(result, side.accepted[side.accepted.size() - used].frame, side.accepted.back().frame, windowFrames);
    } else {
        result.fromSeconds = static_cast<double>(report.framesDelivered - report.framesStored) / kFramesPerSecond;
        result.toSeconds = static_cast<double>(report.framesDelivered) / kFramesPerSecond;
    }
    if (side.selected)
        result.reference = referenceMedian(readings, result.fromSeconds, result.toSeconds);
    return result;
}

// A beat at t s from START was seen in the frame of recording time
// startSecond + t - (camera start + one frame).
constexpr double kBeatToRecordingSeconds = 0.02 + 1.0 / kFramesPerSecond;

EvaluatedHrv evaluateHrv(const MeasurementReport& report, const EvaluationRecording& recording, int startSecond)
{
    EvaluatedHrv hrv;
    if (report.hrv) {
        hrv.sdnn = report.hrv->sdnnMs;
        hrv.rmssd = report.hrv->rmssdMs;
        hrv.intervals = report.hrv->intervals;
        hrv.rejected = report.hrv->rejected;
    }
    hrv.fromSeconds = startSecond + report.beats.front() - kBeatToRecordingSeconds;
    hrv.toSeconds = startSecond + report.beats.back() - kBeatToRecordingSeconds;
    if (!recording.rrIntervalsMs.empty()) {
        // The strap's intervals between beats inside the same span.
        std::vector<double> intervals;
        double beat = 0.0;
        for (const double interval : recording.rrIntervalsMs) {
            const double next = beat + interval / 1000.0;
            if (beat >= hrv.fromSeconds && next <= hrv.toSeconds)
                intervals.push_back(interval);
            beat = next;
        }
        if (const auto reference = variabilityOfIntervals(intervals)) {
            hrv.referenceSdnn = reference->sdnnMs;
            hrv.referenceRmssd = reference->rmssdMs;
        }
    }
    return hrv;
}

// Why a side that was measured shows no value, in a few words.
std::string noResultReason(const EvaluatedSide& side, const MeasurementReport& report, const char* otherSideStop)
{
    if (!side.selected || side.finalValue)
        return "";
    std::string reason;
    switch (report.outcome) {
    case MeasurementOutcome::NoPulse: reason = "no pulse found"; break;
    case MeasurementOutcome::WeakSignal: reason = std::string(otherSideStop) + " ended the measurement"; break;
    case MeasurementOutcome::Stopped:
    case MeasurementOutcome::SourceEnded:
        reason = (report.outcome == MeasurementOutcome::Stopped ? "stopped after " : "the recording ended after ") +
                 std::to_string(static_cast<int>(report.seconds)) + " s with " + std::to_string(side.accepted) +
                 " values accepted";
        break;
    case MeasurementOutcome::CameraError: reason = "the recording could not be replayed"; break;
    case MeasurementOutcome::Finished: reason = "no value"; break;
    }
    if (!report.advice.empty())
        reason += " (last finger check: \"" + report.advice + "\")";
    return reason;
}

} // namespace

RecordingResult evaluateMeasurement(const EvaluationRecording& recording, int startSecond,
                                    const TuningSettings& settings, const EvaluationOptions& options)
{
    RecordingResult result;
    result.recording = startSecond > 0 ? recording.name + "@" + std::to_string(startSecond) + "s" : recording.name;
    result.file = recording.signalFile.string();
    result.layout = layoutName(recording.layout);
    result.startSecond = startSecond;
    result.heartrate.selected = options.runHeartrate;
    result.spo2.selected = options.runSpo2;

    std::string error;
    auto source = openSource(recording, startSecond, options.limitSeconds, error);
    if (!source) {
        result.outcome = "error";
        result.problem = error;
        return result;
    }

    MeasurementRunOptions run;
    run.source = source;
    run.runHeartrate = options.runHeartrate;
    run.runSpo2 = options.runSpo2;
    run.deviceModelKey = options.deviceModelKey;
    if (options.limitSeconds > 0)
        run.stopAfterSeconds = options.limitSeconds;

    MeasurementReport report;
    try {
        if (options.storeInFreshDataDirectory) {
            FreshDataDirectory folder(options.dataDirectoriesInside);
            StoredMeasurementRecorder recorder;
            run.recorder = &recorder;
            report = runMeasurement(run, settings);
            result.storedRecords = static_cast<int>(Utils::getValues().value_or(StoreValue::List{}).size());
        } else {
            NoHistoryRecorder recorder;
            run.recorder = &recorder;
            report = runMeasurement(run, settings);
        }
    } catch (const std::exception& exception) {
        result.outcome = "error";
        result.problem = recording.signalFile.string() + ": " + exception.what();
        return result;
    }

    result.outcome = outcomeName(report.outcome);
    result.seconds = report.seconds;
    if (report.outcome == MeasurementOutcome::CameraError) {
        result.outcome = "error";
        result.problem = recording.signalFile.string() + ": the recording could not be replayed as a camera";
    }
    const auto heartrateReadings = readingsFrom(recording.reference.heartrate, startSecond);
    const auto spo2Readings = readingsFrom(recording.reference.spo2, startSecond);
    result.heartrate = evaluateSide(report.heartrate, report, kNewestHeartrates,
                                    std::clamp(settings.heartrate().integer("rawDataSize"), 0, 1024), heartrateReadings);
    result.heartrate.noResult = noResultReason(result.heartrate, report, "the SpO2 side's weak-signal stop");
    result.spo2 = evaluateSide(report.spo2, report, report.spo2.accepted.size(),
                               spo2WindowFrames(settings, options.deviceModelKey), spo2Readings);
    result.spo2.noResult = noResultReason(result.spo2, report, "the weak-signal stop");
    if (report.beats.size() >= 2)
        result.hrv = evaluateHrv(report, recording, startSecond);
    return result;
}

} // namespace lumitra
