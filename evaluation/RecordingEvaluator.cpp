/*
 * Replays one recording as a camera from a chosen second, runs a measurement on it and sets the
 * outcome beside the reference. The trace is cut first, then measured with a recorder that either
 * stores or discards. Frame counters in the report are turned into seconds from START, so that a
 * reference is taken over the same stretch as the value it is compared with. The heart rate side
 * comes before the independent rate, which reuses its stretch. A source that does not open, or an
 * exception during the run, becomes an "error" outcome with a problem text.
 */
#include "evaluation/RecordingEvaluator.h"

#include "evaluation/FreshDataDirectory.h"
#include "evaluation/NoHistoryRecorder.h"
#include "processing/BeatTimer.h"
#include "processing/SelectedEstimators.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "measurement/MeasurementRun.h"
#include "lifecycle/StoredMeasurementRecorder.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "tools/independent-rate/IndependentRate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace lumitra::evaluation {
namespace {

constexpr double kFramesPerSecond = 15.0;
constexpr std::size_t kNewestHeartrates = 11; // the final heart rate is their median
// A cut trace runs this much past the time limit, so that the limit ends the measurement and not
// the end of the trace.
constexpr double kSliceSlackSeconds = 1.0;

// Gives a device that is already open, or null with `error` saying why. A video is not cut:
// `startSecond` and the limit play no part in opening it.
std::shared_ptr<platform::camera::CaptureDevice> openSource(const EvaluationRecording& recording, int startSecond,
                                          const EvaluationOptions& options, std::string& error)
{
    const double limitSeconds = options.limitSeconds;
    if (recording.isVideo) {
        if (!options.openVideo) {
            error = recording.signalFile.string() + ": this program decodes no video";
            return nullptr;
        }
        auto device = options.openVideo(recording.signalFile);
        if (!device->openInput(error))
            return nullptr;
        return device;
    }
    if (recording.timesMs && !recording.timesMs->empty()) {
        // A timed trace is cut by its times and keeps them, counted from the
        // cut. Slots its frames leave empty do not take clock time, so the cut
        // counts the slots filled, enough for the limit.
        const auto& times = *recording.timesMs;
        const double fromMs = startSecond * 1000.0;
        // The first frame at or after the start. The binary search needs the times in rising
        // order.
        const auto first = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), fromMs) - times.begin());
        // A limit of 60 s needs (60 + 1) x 15 = 915 filled slots; without a limit the infinity
        // lets the loop run to the last frame.
        const double slotsNeeded = limitSeconds > 0 ? std::ceil((limitSeconds + kSliceSlackSeconds) * kFramesPerSecond)
                                                    : std::numeric_limits<double>::infinity();
        platform::media::Trace slice;
        double slots = 0;
        std::int64_t lastSlot = -1;
        for (std::size_t i = first; i < times.size(); ++i) {
            const double ms = times[i] - fromMs;
            // Frames at 200 ms and 210 ms both fall in slot 3. The tiny addend keeps a time right
            // on a slot's edge from being rounded down into the slot before.
            const auto slot = static_cast<std::int64_t>(std::floor(ms * kFramesPerSecond / 1000.0 + 1e-9));
            // Frames sharing a slot are all kept but counted once. The check stands before the
            // frame is added, so the one that would open a slot too many is left out.
            if (slot > lastSlot) {
                if (++slots > slotsNeeded)
                    break;
                lastSlot = slot;
            }
            // Samples and times are read with the same index, so there must be a sample for each
            // time.
            slice.samples.push_back((*recording.samples)[i]);
            slice.timesMs.push_back(ms);
        }
        auto device = std::make_shared<platform::camera::TraceCaptureDevice>(recording.name, std::move(slice), recording.sampleRate);
        if (!device->openInput(error))
            return nullptr;
        return device;
    }
    const auto& all = *recording.samples;
    // At 15 samples a second, a start at 30 s with a limit of 60 s takes samples 450 up to 1365. A
    // start past the end is held at the size, which gives an empty slice and not an iterator out
    // of range.
    const auto first = std::min(all.size(), static_cast<std::size_t>(std::llround(startSecond * recording.sampleRate)));
    auto last = all.size();
    if (limitSeconds > 0)
        last = std::min(last, first + static_cast<std::size_t>(std::ceil((limitSeconds + kSliceSlackSeconds) *
                                                                            recording.sampleRate)));
    std::vector<platform::media::MeanColour> slice(all.begin() + static_cast<std::ptrdiff_t>(first),
                                  all.begin() + static_cast<std::ptrdiff_t>(last));
    auto device = std::make_shared<platform::camera::TraceCaptureDevice>(recording.name, std::move(slice), recording.sampleRate);
    if (!device->openInput(error))
        return nullptr;
    return device;
}

// How many frames back an SpO2 estimate reads, for estimates that do not say so themselves. The
// calibrated estimator has its own setting, the new algorithm another; otherwise it depends on the
// model key, where 150 and 90 frames are 10 s and 6 s at 15 frames a second.
int spo2WindowFrames(const tuning::TuningSettings& settings, const std::string& modelKey)
{
    if (settings.spo2().estimator == tuning::kCalibratedSpo2Estimator)
        return processing::calibratedSpo2SettingsFrom(settings.spo2()).windowFrames;
    if (settings.spo2().ratioOfRatios.useNewAlgorithm)
        return settings.spo2().windowFrames();
    return modelKey == "iphone4" || modelKey == "iphone4s" ? 150 : 90;
}

// Frame counter c covers [(c - 1)/15, c/15) s; a trace with times puts it
// at its own time instead, for a phone's frames do not fill every slot.
class FrameClock {
public:
    // Only a pointer into the report is kept, so the report must outlive the clock.
    FrameClock(const measurement::MeasurementReport& report, bool timed) : times_(timed ? &report.frameSeconds : nullptr) {}

    double start(long long counter) const
    {
        // Counters begin at 1, so frame c has its time at index c - 1.
        if (times_ && counter >= 1 && static_cast<std::size_t>(counter) <= times_->size())
            return (*times_)[static_cast<std::size_t>(counter - 1)];
        // Past the last known time the clock goes on at the nominal rate: with 100 times ending at
        // 8.0 s, frame 103 starts at 8.0 + 3/15 = 8.2 s.
        if (times_ && !times_->empty() && counter >= 1)
            return times_->back() + static_cast<double>(counter - static_cast<long long>(times_->size())) / kFramesPerSecond;
        // Counters below 1 end up here too and give times before START, which coverWindows cuts
        // off at 0.
        return static_cast<double>(counter - 1) / kFramesPerSecond;
    }
    double end(long long counter) const
    {
        // A frame with its own time still lasts one nominal slot, whatever the gap to the next
        // frame.
        if (times_ && counter >= 1)
            return start(counter) + 1.0 / kFramesPerSecond;
        return static_cast<double>(counter) / kFramesPerSecond;
    }

private:
    const std::vector<double>* times_;
};

// The stretch covered by the windows ending at the given frames.
void coverWindows(EvaluatedSide& side, int firstFrame, int lastFrame, int windowFrames, const FrameClock& clock)
{
    // Windows of 90 frames ending at frames 120 to 150 start with frame 31, so they cover 2.0 s to
    // 10.0 s. A window of 0 counts as 1, or the stretch would begin after its own frame.
    side.fromSeconds = std::max(0.0, clock.start(firstFrame - std::max(windowFrames, 1) + 1));
    side.toSeconds = clock.end(lastFrame);
}

// Copies the state of one side, works out the seconds its value rests on and takes the reference
// median over them. `valuesUsed` is how many of the newest accepted values count, and
// `windowFrames` stands in where a value does not tell its own window.
EvaluatedSide evaluateSide(const measurement::MeasurementSide& side, const measurement::MeasurementReport& report, std::size_t valuesUsed,
                           int windowFrames, const std::vector<double>& readings, const FrameClock& clock)
{
    EvaluatedSide result;
    result.selected = side.selected;
    result.done = side.done;
    result.unmeasurable = side.unmeasurable;
    result.accepted = static_cast<int>(side.accepted.size());
    // A final value that is not finite is treated as no value, so noResultReason will give a
    // reason for it.
    if (side.finalValue && std::isfinite(*side.finalValue))
        result.finalValue = *side.finalValue;
    if (side.done && !side.accepted.empty()) {
        // With 30 values accepted and 11 used, the oldest one used is at index 19. Fewer accepted
        // values than that simply use them all.
        const std::size_t used = std::min(valuesUsed, side.accepted.size());
        // The oldest estimate's window reaches back furthest, unless it read
        // fewer frames (after a restart): then as far as it read.
        const measurement::AcceptedValue& oldest = side.accepted[side.accepted.size() - used];
        coverWindows(result, oldest.frame, side.accepted.back().frame,
                     oldest.windowFrames > 0 ? oldest.windowFrames : windowFrames, clock);
    } else {
        // Without a finished value the stretch is that of the frames still stored: 500 delivered
        // and 200 stored are frames 301 to 500, from 20.0 s to about 33.3 s.
        result.fromSeconds = clock.start(report.framesDelivered - report.framesStored + 1);
        result.toSeconds = clock.end(report.framesDelivered);
    }
    if (side.selected)
        result.reference = referenceMedian(readings, result.fromSeconds, result.toSeconds);
    return result;
}

// The measured variability beside the strap's over the same stretch.
std::optional<EvaluatedHrv> evaluateHrv(const measurement::MeasurementReport& report, const std::vector<double>& strapBeats,
                                        int startSecond)
{
    if (!report.hrv)
        return std::nullopt;
    EvaluatedHrv hrv;
    hrv.sdnn = report.hrv->figures.sdnn;
    hrv.rmssd = report.hrv->figures.rmssd;
    hrv.intervals = report.hrv->figures.intervals;
    hrv.rejected = report.hrv->figures.rejected;
    hrv.status = measurement::hrvStatusName(report.hrv->figures.status);
    if (report.hrv->figures.grade)
        hrv.grade = measurement::hrvGradeName(*report.hrv->figures.grade);
    hrv.fromSeconds = report.hrv->fromSeconds;
    hrv.toSeconds = report.hrv->toSeconds;
    std::vector<double> beats;
    // Strap beats count from the recording's start and the measured stretch from START, so the
    // start second is taken off. The end is exclusive.
    for (const double beat : strapBeats)
        if (beat - startSecond >= hrv.fromSeconds && beat - startSecond < hrv.toSeconds)
            beats.push_back(beat - startSecond);
    // Fewer than two beats make no interval. The reference figures then stay unset and hrvCost
    // finds nothing to compare.
    if (beats.size() >= 2) {
        // The shipped rules, whatever the beat timer tried: the reference
        // stays the same for every way of timing beats.
        const auto reference = processing::BeatTimer::variability(beats, {}, processing::BeatTimerSettings{});
        hrv.referenceSdnn = reference.sdnn;
        hrv.referenceRmssd = reference.rmssd;
        hrv.referenceIntervals = reference.intervals;
    }
    return hrv;
}

// Why a side that was measured shows no value, in a few words.
std::string noResultReason(const EvaluatedSide& side, const measurement::MeasurementReport& report, const char* otherSideStop)
{
    if (!side.selected || side.finalValue)
        return "";
    // Tested before the outcome, because this is the cause for the side however the measurement
    // ended.
    if (side.unmeasurable)
        return "the light cannot give an SpO2 (red dark or clipped, or no second colour)";
    std::string reason;
    switch (report.outcome) {
    case measurement::MeasurementOutcome::NoPulse: reason = "no pulse found"; break;
    // The caller words whose stop it was, since the same outcome reads differently on the heart
    // rate side and on the SpO2 side.
    case measurement::MeasurementOutcome::WeakSignal: reason = std::string(otherSideStop) + " ended the measurement"; break;
    case measurement::MeasurementOutcome::Stopped:
    case measurement::MeasurementOutcome::SourceEnded:
        // The seconds are cut to whole ones, so 42.9 reads as 42 s.
        reason = (report.outcome == measurement::MeasurementOutcome::Stopped ? "stopped after " : "the recording ended after ") +
                 std::to_string(static_cast<int>(report.seconds)) + " s with " + std::to_string(side.accepted) +
                 " values accepted";
        break;
    case measurement::MeasurementOutcome::CameraError: reason = "the recording could not be replayed"; break;
    case measurement::MeasurementOutcome::Finished: reason = "no value"; break;
    }
    if (report.check)
        reason += std::string(" (last finger check: ") + processing::pulseCheckName(*report.check) + ")";
    return reason;
}

// The independent rate over the recording's levels of [fromSeconds,
// toSeconds) from START, START being `startSecond` into the recording.
std::optional<EvaluatedIndependent> independentOver(const EvaluationRecording& recording, int startSecond,
                                                    double fromSeconds, double toSeconds)
{
    if (recording.isVideo || !recording.samples)
        return std::nullopt;
    // The times are used only when there is one for each sample; otherwise a sample's time follows
    // from its index and the sample rate.
    const bool timed = recording.timesMs && recording.timesMs->size() == recording.samples->size();
    tools::independent_rate::ColourLevels levels;
    for (std::size_t i = 0; i < recording.samples->size(); ++i) {
        // At 15 samples a second, sample 600 lies at 40 s; with START at 30 s it counts as 10 s.
        const double seconds = (timed ? (*recording.timesMs)[i] / 1000.0 : static_cast<double>(i) / recording.sampleRate) -
                               startSecond;
        if (seconds < fromSeconds)
            continue;
        // Stopping here relies on the times rising; nothing after this sample can fall inside the
        // stretch.
        if (seconds >= toSeconds)
            break;
        const auto& colour = (*recording.samples)[i];
        levels.seconds.push_back(seconds);
        levels.green.push_back(colour.green);
        levels.red.push_back(colour.red);
    }
    const auto rate = tools::independent_rate::independentRate(levels);
    return EvaluatedIndependent{rate.rate, rate.beatRate, rate.colour};
}

} // namespace

// Makes one measurement and always returns a result: on a failure it carries the names and the
// problem, but no measured figures.
RecordingResult evaluateMeasurement(const EvaluationRecording& recording, int startSecond,
                                    const tuning::TuningSettings& settings, const EvaluationOptions& options)
{
    RecordingResult result;
    // A later start gets its second in the name, as in name@30s, which tells the measurements of
    // one recording apart.
    result.recording = startSecond > 0 ? recording.name + "@" + std::to_string(startSecond) + "s" : recording.name;
    result.file = recording.signalFile.string();
    result.layout = layoutName(recording.layout);
    result.startSecond = startSecond;
    // Set before anything can fail, so that an error result still tells which sides were asked
    // for. The evaluated sides replace these objects later.
    result.heartrate.selected = options.runHeartrate;
    result.spo2.selected = options.runSpo2;

    std::string error;
    auto source = openSource(recording, startSecond, options, error);
    if (!source) {
        result.outcome = "error";
        result.problem = error;
        return result;
    }

    measurement::MeasurementRunOptions run;
    run.source = source;
    run.runHeartrate = options.runHeartrate;
    run.runSpo2 = options.runSpo2;
    run.deviceModelKey = options.deviceModelKey;
    run.beatTimer = options.beatTimer;
    // The estimator's own values are scored, whether the row shows them
    // without a calibration or not: the figures stay those of the estimator.
    run.shownSpo2 = processing::ShownSpo2::estimates();
    // Without a limit the run keeps the default of its own options.
    if (options.limitSeconds > 0)
        run.timeLimitSeconds = options.limitSeconds;

    measurement::MeasurementReport report;
    try {
        if (options.storeInFreshDataDirectory) {
            // Declared before the recorder, which works on the folder's defaults and rating
            // prompt, so that it is destroyed after it. The destructor also clears up when the run
            // throws.
            FreshDataDirectory folder(options.dataDirectoriesInside, options.defaultsRecycler);
            health::HealthStoreWriter noHealthStore; // nothing of a replayed recording goes there
            lifecycle::StoredMeasurementRecorder recorder(folder.defaults(), noHealthStore, folder.ratingPrompt());
            // The recorder ends with this block, so `run` must not be used for another measurement
            // after it.
            run.recorder = &recorder;
            report = measurement::runMeasurement(run, settings);
            std::string unread;
            // The records are counted while the folder still exists. Records that cannot be read
            // count as 0.
            const auto stored = history::HistoryStore(folder.defaults()).records(unread);
            result.storedRecords = stored ? static_cast<int>(stored->size()) : 0;
        } else {
            NoHistoryRecorder recorder;
            run.recorder = &recorder;
            report = measurement::runMeasurement(run, settings);
        }
    } catch (const std::exception& exception) {
        result.outcome = "error";
        result.problem = recording.signalFile.string() + ": " + exception.what();
        return result;
    }

    result.outcome = measurement::outcomeName(report.outcome);
    result.seconds = report.seconds;
    if (report.outcome == measurement::MeasurementOutcome::CameraError) {
        // Replaces the outcome's own name, for spo2Population, heldOutSpo2Scores and hrvCost leave
        // out results by the word "error". The rest of the result is still filled in.
        result.outcome = "error";
        result.problem = recording.signalFile.string() + ": the recording could not be replayed as a camera";
    }
    const auto heartrateReadings = readingsFrom(recording.reference.heartrate, startSecond);
    const auto spo2Readings = readingsFrom(recording.reference.spo2, startSecond);
    const FrameClock clock(report, recording.timesMs != nullptr);
    // This width serves only for accepted values that carry no window of their own.
    const int heartrateWindow = std::clamp(settings.heartrate().windowFrames(), 0, 1024);
    result.heartrate =
        evaluateSide(report.heartrate, report, kNewestHeartrates, heartrateWindow, heartrateReadings, clock);
    result.heartrate.noResult = noResultReason(result.heartrate, report, "the SpO2 side's weak-signal stop");
    // All accepted SpO2 values count as used, so the stretch reaches from the first one's window
    // to the last value, while the heart rate's covers only its newest 11.
    result.spo2 = evaluateSide(report.spo2, report, report.spo2.accepted.size(),
                               spo2WindowFrames(settings, options.deviceModelKey), spo2Readings, clock);
    result.spo2.noResult = noResultReason(result.spo2, report, "the weak-signal stop");
    // Must follow the heart rate side, whose stretch it takes, so that both rates are read from
    // the same seconds of the trace.
    if (options.independentRate && options.runHeartrate)
        result.independent =
            independentOver(recording, startSecond, result.heartrate.fromSeconds, result.heartrate.toSeconds);
    result.hrv = evaluateHrv(report, recording.reference.beats, startSecond);
    result.quality = report.quality;
    return result;
}

} // namespace lumitra::evaluation
