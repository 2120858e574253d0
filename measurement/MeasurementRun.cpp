/*
 * Runs one measurement from START to its end and returns its report. runMeasurement() ties a
 * camera, the estimators and a session to one queue, posts the start and runs the queue until the
 * end event stops it or its work runs out. Meanwhile the frame observer collects frame times and
 * the session's events bring estimates and the end. Counts and final values are read from the
 * camera, the traces and the session afterwards, and the beats are timed last because they need
 * all of these.
 */
#include "measurement/MeasurementRun.h"

#include "capture/VideoProcessing.h"
#include "measurement/CameraAccess.h"
#include "measurement/MeasurementTraces.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementSession.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/queue/VirtualClockQueue.h"
#include "processing/BeatTimer.h"
#include "processing/SelectedEstimators.h"

#include <chrono>
#include <optional>
#include <cmath>
#include <cstdio>
#include <thread>

namespace lumitra::measurement {
namespace {

// How the report names a measurement's end.
MeasurementOutcome outcomeOf(MeasurementEnd end)
{
    // There is no default case, so a compiler that checks switches can warn when a new end has no
    // outcome.
    switch (end) {
    // These three are the ends isStored() accepts. That the SpO2 is missing is told by
    // `report.end` and the SpO2 side, not by the outcome.
    case MeasurementEnd::Finished:
    case MeasurementEnd::Spo2Unmeasurable:
    case MeasurementEnd::Spo2TooLate: return MeasurementOutcome::Finished;
    case MeasurementEnd::Stopped: return MeasurementOutcome::Stopped;
    case MeasurementEnd::WeakSignal: return MeasurementOutcome::WeakSignal;
    case MeasurementEnd::NoPulse: return MeasurementOutcome::NoPulse;
    case MeasurementEnd::SourceEnded: return MeasurementOutcome::SourceEnded;
    case MeasurementEnd::CameraFailed: return MeasurementOutcome::CameraError;
    }
    return MeasurementOutcome::Stopped;
}

// The beats and their variability, from every frame since the first one
// measured; the beats listed are those of the newest heart-rate window.
void timeBeats(MeasurementReport& report, const processing::BeatTimer& timer, const tuning::TuningSettings& settings)
{
    const auto& times = report.frameSeconds;
    // Frames delivered before measuring began are not stored, so the difference is the index of
    // the first stored one: 100 delivered and 70 stored give index 30. The max() keeps a negative
    // difference from becoming a huge unsigned index.
    const auto firstStored = static_cast<std::size_t>(std::max(0LL, report.framesDelivered - report.framesStored));
    if (!report.heartrate.selected || report.framesStored == 0 || firstStored >= times.size())
        return;
    constexpr double kFrameSeconds = 1.0 / 15.0;
    const double from = times[firstStored];
    // The end lies one frame length after the last frame's time, so that a beat within the last
    // frame still counts.
    const double to = times.back() + kFrameSeconds;
    const processing::TimedBeats timed = timer.timeBeats(from, to);
    const std::vector<double>& beats = timed.seconds;
    report.hrv = MeasurementReport::Variability{timed.variability, from, to};

    // The newest estimate's window: its frames up to the one it was made on.
    const auto window = static_cast<std::size_t>(std::max(1, settings.heartrate().windowFrames()));
    // An accepted estimate's frame counter c belongs to index c - 1, so c itself serves as the end
    // index, which is not included. Without an accepted estimate the window ends at the newest
    // frame.
    const std::size_t last = report.heartrate.accepted.empty()
                                 ? times.size()
                                 : std::min(times.size(), static_cast<std::size_t>(report.heartrate.accepted.back().frame));
    // For an estimate on frame 200 with a window of 150 the window starts at index 50, or at 60 if
    // that is the first stored frame. When `last` is not above `window` the start is 0, because
    // the unsigned subtraction would wrap around.
    const std::size_t first = std::max(firstStored, last > window ? last - window : 0);
    // With an empty window the variability set above stays and the list of beats is left empty;
    // times[last - 1] below also relies on `last` being above 0.
    if (first >= last)
        return;
    const double windowFrom = times[first], windowTo = times[last - 1] + kFrameSeconds;
    for (const double beat : beats)
        if (beat >= windowFrom && beat < windowTo)
            report.beats.push_back(beat);
}

// Runs the queue at the wall clock's pace; `eachStep` runs between steps,
// so that a clock on the screen keeps moving while nothing else happens.
void runPaced(platform::queue::VirtualClockQueue& queue, const std::function<void()>& eachStep)
{
    constexpr auto kStep = std::chrono::milliseconds(10);
    const auto start = std::chrono::steady_clock::now();
    while (!queue.empty()) {
        queue.runFor(std::chrono::duration_cast<platform::queue::MainQueue::Duration>(kStep));
        eachStep();
        // Sleeps to an absolute time instead of for a fixed step, so that the time spent on work
        // does not add up. If a step's work took 4 ms of its 10, about 6 remain to sleep; after a
        // step that took too long, the next ones catch up.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(queue.now()));
    }
}

} // namespace

MeasurementReport runMeasurement(const MeasurementRunOptions& options, const tuning::TuningSettings& settings)
{
    platform::queue::VirtualClockQueue virtualQueue;
    // Without a queue from the caller the run has its own virtual clock, which keeps to real time
    // only if `realtime` asks for it.
    platform::queue::MainQueue& queue = options.queue ? *options.queue : virtualQueue;
    const auto clock = [&queue] { return platform::queue::durationToSeconds(queue.now()); };
    // The camera and the SpO2 estimator get the same key, so both work for the same device;
    // without one from the caller it is derived from this machine.
    const std::string modelKey = options.deviceModelKey.empty() ? tuning::deviceRowFor(tuning::hostMachineIdentifier()) : options.deviceModelKey;

    platform::camera::FixedCameraPlatform fixedCameras;
    // `cameras` takes precedence: when it is given, `source` is not used.
    if (options.source && !options.cameras)
        fixedCameras.addDevice(options.source);
    platform::camera::CameraPlatform& cameras = options.cameras ? *options.cameras : fixedCameras;
    capture::VideoProcessing camera(cameras, settings, queue, modelKey);
    MeasurementTraces data(settings);
    const auto heartrateProcessing = processing::makeHeartrateEstimator(settings.heartrate());
    const auto spo2Processing = processing::makeSpo2Estimator(settings.spo2(), modelKey);

    // The session and the report below both use this object, so the SpO2 the report shows is
    // mapped the same way as in the session.
    const processing::ShownSpo2 shownSpo2 =
        options.shownSpo2.value_or(processing::ShownSpo2::forRow(settings.spo2(), std::nullopt));
    // The session's delays are posted on the same queue, so its timers follow the same clock as
    // this run's limits, virtual or real. The functions handed over capture locals by reference,
    // which therefore have to be declared before the session to outlive it.
    MeasurementSession::Parts parts{settings, data, *heartrateProcessing, *spo2Processing, camera,
                                    [&queue](double delay, std::function<void()> work) {
                                        queue.postAfter(platform::queue::secondsToDuration(delay), std::move(work));
                                    },
                                    [&cameras] { return isCameraAllowed(cameras.authorizationStatusForVideo()); }};
    parts.shownSpo2 = [&shownSpo2] { return shownSpo2; };
    MeasurementSession session(std::move(parts));
    session.runHeartrate = options.runHeartrate;
    session.runSpo2 = options.runSpo2;
    camera.setLevelsSink(&session);

    MeasurementReport report;
    report.heartrate.selected = options.runHeartrate;
    report.spo2.selected = options.runSpo2;
    report.demonstration = options.demonstration;
    // The beat timer reads every frame, the thinned-out ones too.
    processing::BeatTimer beatTimer(options.beatTimer);
    // Only delivered frames are added to `frameSeconds`. This keeps the time of frame counter c at
    // index c - 1, which timeBeats() depends on; adding a thinned-out frame would shift every
    // later index.
    camera.setFrameObserver([&](platform::queue::MainQueue::Duration time, const capture::FrameLevels& levels, bool delivered) {
        const double seconds = platform::queue::durationToSeconds(time);
        if (delivered) {
            report.frameSeconds.push_back(seconds);
            if (options.timeline)
                options.timeline->frames.push_back({seconds, levels.red, levels.green, levels.blue});
        }
        if (options.runHeartrate)
            beatTimer.addFrame(seconds, levels.red, levels.green, levels.blue);
    });

    // An estimate is made on the newest frame delivered.
    const auto frameTime = [&report] { return report.frameSeconds.empty() ? 0.0 : report.frameSeconds.back(); };
    // Dereferences `options.timeline`, so callers check it first.
    const auto timelineOf = [&](MeasuredSide side) -> std::vector<MeasurementTimeline::Estimate>& {
        return side == MeasuredSide::Heartrate ? options.timeline->heartrate : options.timeline->spo2;
    };
    // Also tells whether an end event came at all; while it is empty the clock goes on, and after
    // the queue has run it means the source ran out.
    std::optional<platform::queue::MainQueue::Duration> endTime;
    processing::PulseCheck newestCheck = processing::PulseCheck::Collecting;
    // The recorder is dereferenced here, so it has to be set for any run that is not a
    // demonstration.
    if (!options.demonstration)
        session.addObserver(recordingObserver(*options.recorder));
    session.addObserver([&](const MeasurementEvent& event) {
        using namespace measurement_event;
        // The generic handler at the end takes every event without a handler of its own; a
        // specific one is preferred by overload resolution.
        std::visit(EventHandlers{
                       [&](const CountdownStarted& countdown) {
                           // Rounded up for the numbers shown: 2.5 seconds call onCountdown with 3
                           // at 0 s, 2 at 1 s and 1 at 2 s. Measuring still begins after the exact
                           // 2.5 seconds, when countdownFinished() is called.
                           const int seconds = static_cast<int>(std::ceil(countdown.seconds));
                           for (int left = seconds; left > 0 && options.onCountdown; --left)
                               queue.postAfter(platform::queue::secondsToDuration(seconds - left),
                                               [&options, left] { options.onCountdown(left); });
                           queue.postAfter(platform::queue::secondsToDuration(countdown.seconds),
                                           [&session] { session.countdownFinished(); });
                       },
                       [&](const EstimateAccepted& accepted) {
                           auto& side = accepted.side == MeasuredSide::Heartrate ? report.heartrate : report.spo2;
                           // Keeps the estimate itself and not the event's median, which for an
                           // SpO2 may be calibrated.
                           side.accepted.push_back({accepted.frame, accepted.value, accepted.diffPercent, accepted.windowFrames});
                           if (options.timeline)
                               timelineOf(accepted.side).push_back({frameTime(), accepted.value, true});
                       },
                       [&](const EstimateRejected& rejected) {
                           // Rejected estimates go to the timeline only, marked false; the report
                           // lists accepted ones alone.
                           if (options.timeline)
                               timelineOf(rejected.side).push_back({frameTime(), rejected.value, false});
                       },
                       [&](const SignalAdvice& advice) { newestCheck = advice.check; },
                       [&](const MeasurementEnded& ended) {
                           report.outcome = outcomeOf(ended.reason);
                           report.quality = ended.quality;
                           report.end = ended.reason;
                           // A NoPulse end brings its own check. Other ends without a record take
                           // the newest advice, unless it is Pulse or Collecting, which would not
                           // explain a missing result; as `newestCheck` starts at Collecting, a
                           // run without advice reports none.
                           if (ended.reason == MeasurementEnd::NoPulse)
                               report.check = ended.check;
                           else if (!isStored(ended.reason) && newestCheck != processing::PulseCheck::Pulse &&
                                    newestCheck != processing::PulseCheck::Collecting)
                               report.check = newestCheck;
                           // A live camera would go on delivering, so the queue stops here.
                           endTime = queue.now();
                           queue.stop();
                       },
                       [](const auto&) {},
                   },
                   event);
    });
    if (options.onEvent)
        session.addObserver([&](const MeasurementEvent& event) { options.onEvent(clock(), event); });

    // Posted and not called, so that the session starts inside the queue, after the limits below
    // are set up.
    queue.post([&session] { session.start(); });
    if (options.stopAfterSeconds) {
        queue.postAfter(platform::queue::secondsToDuration(*options.stopAfterSeconds), [&] {
            // The work stays posted when the measurement ends earlier, so it has to check that
            // there is still something to stop.
            if (!session.isDone())
                session.stop();
        });
    }
    if (options.timeLimitSeconds) {
        queue.postAfter(platform::queue::secondsToDuration(*options.timeLimitSeconds), [&] {
            if (!session.isDone())
                session.timeUp();
        });
    }
    const auto tellClock = [&] {
        if (!endTime && options.onClock)
            options.onClock(clock());
    };
    // A live camera runs in real time too: its clock moves between events.
    // A tick left on that queue after this run does nothing.
    const auto running = std::make_shared<bool>(true);
    std::function<void()> tick;
    // Only for a caller's queue. On the virtual one runPaced() tells the clock between steps, and
    // a tick that posts itself again would keep that queue from running empty when the source runs
    // out.
    if (options.queue && options.onClock) {
        tick = [&, alive = std::weak_ptr<bool>(running)] {
            // Has to come before any use of the captured references: once this function has
            // returned, `running` is gone and so are the locals they refer to.
            if (alive.expired())
                return;
            tellClock();
            if (!endTime)
                queue.postAfter(platform::queue::secondsToDuration(0.1), tick);
        };
        queue.postAfter(platform::queue::secondsToDuration(0.1), tick);
    }
    if (options.realtime && !options.queue)
        runPaced(virtualQueue, tellClock);
    else
        queue.run();

    // The queue stopped without an end event, so the end is filled in here, with the same rule for
    // the finger check as above.
    if (!endTime) {
        report.outcome = MeasurementOutcome::SourceEnded;
        report.end = MeasurementEnd::SourceEnded;
        if (newestCheck != processing::PulseCheck::Pulse && newestCheck != processing::PulseCheck::Collecting)
            report.check = newestCheck;
    }
    if (!session.isDone())
        session.stopRunning();

    // The time of the end event is preferred, as the queue's clock may have moved on since.
    report.seconds = platform::queue::durationToSeconds(endTime ? *endTime : queue.now());
    report.framesDelivered = camera.counter();
    // One raw red value is kept per stored frame; timeBeats() finds the first measured frame from
    // this count and the delivered one.
    report.framesStored = static_cast<long long>(data.rawRedValues().size());
    report.framesDropped = camera.framedrops();
    report.heartrate.done = session.isHeartrateDone();
    report.spo2.done = session.isSpo2Done();
    report.spo2.unmeasurable = session.spo2Unmeasurable();
    // A side that is not done keeps no final value, which the JSON prints as null and not as 0.
    if (session.isHeartrateDone())
        report.heartrate.finalValue = session.finalHeartrate();
    if (session.isSpo2Done())
        report.spo2.finalValue = session.finalSpo2();
    report.heartrate.shown = report.heartrate.finalValue;
    // A side that was not selected gets no reason for being withheld. `calibrated` is true only if
    // there is a shown value that went through the calibration.
    if (report.spo2.selected) {
        report.spo2.shown = report.spo2.finalValue ? shownSpo2.of(*report.spo2.finalValue) : std::nullopt;
        report.spo2.calibrated = shownSpo2.calibrated() && report.spo2.shown;
        report.spo2.withheld = shownSpo2.withheld();
    }
    timeBeats(report, beatTimer, settings);
    // Beats over the whole span measured, whereas `report.beats` holds only those in the newest
    // window.
    if (options.timeline && report.hrv)
        options.timeline->beats = beatTimer.beats(report.hrv->fromSeconds, report.hrv->toSeconds);
    return report;
}

} // namespace lumitra::measurement
