#include "measurement/MeasurementRun.h"

#include "capture/ChartFourierView.h"
#include "capture/VideoProcessing.h"
#include "measurement/CameraAccess.h"
#include "measurement/Data.h"
#include "measurement/MeasurementControl.h"
#include "measurement/MeasurementDisplay.h"
#include "tuning/TuningSettings.h"
#include "measurement/VideoProcessingCamera.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/ui/ConsoleAlertPresenter.h"
#include "platform/foundation/TextSink.h"
#include "platform/queue/VirtualClockQueue.h"
#include "processing/BeatTimer.h"
#include "processing/SelectedEstimators.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace lumitra {
namespace {

std::string wholeNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// The screen as a headless run sees it: it keeps what would be shown and
// notes how the measurement ended.
class HeadlessDisplay final : public MeasurementDisplay, public TextSink {
public:
    HeadlessDisplay(MainQueue& queue, std::function<void(const MeasurementProgress&)> onProgress)
        : queue_(queue), onProgress_(std::move(onProgress))
    {
        progress_.heartrateText = progress_.spo2Text = "--";
    }

    void showStateTappedStart() override { state("get ready"); }
    void showStateMeasuring() override { state("measuring"); }
    void showStateChart() override { state("measuring"); }
    void showStateDone() override
    {
        outcome = MeasurementOutcome::Finished;
        end("done");
    }
    void showStateDoneWithoutSpo2(const std::string& reason) override
    {
        advice = reason;
        showStateDone();
    }
    void showStateAfterLowSig() override
    {
        outcome = MeasurementOutcome::WeakSignal;
        end("signal too weak");
    }
    void showStateSourceEnded() override
    {
        outcome = MeasurementOutcome::SourceEnded;
        end("recording ended");
    }
    void showStateAfterNoPulse(const std::string& text) override
    {
        advice = text;
        outcome = MeasurementOutcome::NoPulse;
        end("no pulse");
    }
    void showSignalAdvice(const std::string& text) override
    {
        if (!text.empty())
            advice = text;
        progress_.advice = text;
        publish();
    }
    void showStateTappedStop() override
    {
        if (!outcome)
            outcome = MeasurementOutcome::Stopped;
        end("stopped");
    }

    void showHeartrate(float value) override { text(progress_.heartrateText, wholeNumber(value)); }
    void showSpo2(float value) override { text(progress_.spo2Text, wholeNumber(value)); }
    void showHeartrateDefault() override { text(progress_.heartrateText, "--"); }
    void showSpo2Default() override { text(progress_.spo2Text, "--"); }
    void setHeartrateGauge(float, bool) override {}
    void setSpo2Gauge(float, bool) override {}
    void setHeartrateProgress(double value, bool) override
    {
        progress_.heartrateProgress = value;
        publish();
    }
    void setSpo2Progress(double value, bool) override
    {
        progress_.spo2Progress = value;
        publish();
    }
    void showFinalHeartrate(float) override {}
    void showFinalSpo2(float) override {}
    void stopMeasuringEffects() override {}
    TextSink* diagnosticLabel() override { return this; }
    void setText(const std::string&) override {}

    std::optional<MeasurementOutcome> outcome;
    std::string advice; // the newest finger advice shown
    std::optional<MainQueue::Duration> endTime;

    // The clock has moved on by a tenth of a second since the last line.
    void tick()
    {
        if (!endTime && durationToSeconds(queue_.now()) - progress_.seconds >= 0.1)
            publish();
    }

private:
    // The measurement is over: a live camera would go on delivering, so the
    // queue stops here.
    void end(const char* name)
    {
        endTime = queue_.now();
        state(name);
        queue_.stop();
    }
    void state(const char* name)
    {
        progress_.state = name;
        publish();
    }
    void text(std::string& slot, std::string value)
    {
        if (slot == value)
            return;
        slot = std::move(value);
        publish();
    }
    void publish()
    {
        progress_.seconds = durationToSeconds(queue_.now());
        if (onProgress_)
            onProgress_(progress_);
    }

    MainQueue& queue_;
    std::function<void(const MeasurementProgress&)> onProgress_;
    MeasurementProgress progress_;
};

// Pop-ups go to the caller's presenter; an error pop-up means the camera
// could not start.
class WatchingAlertPresenter final : public AlertPresenter {
public:
    WatchingAlertPresenter(AlertPresenter& inner) : inner_(inner) {}
    void showOkAlert(const std::string& message, const std::string& title) override
    {
        inner_.showOkAlert(message, title);
    }
    void showPopup(PopupRequest request) override
    {
        if (request.kind == PopupKind::Error)
            cameraFailed = true;
        inner_.showPopup(std::move(request));
    }
    bool cameraFailed = false;

private:
    AlertPresenter& inner_;
};

// The beats and their variability, from every frame since the first one
// measured; the beats listed are those of the newest heart-rate window.
void timeBeats(MeasurementReport& report, const BeatTimer& timer, const TuningSettings& settings)
{
    const auto& times = report.frameSeconds;
    const auto firstStored = static_cast<std::size_t>(std::max(0LL, report.framesDelivered - report.framesStored));
    if (!report.heartrate.selected || report.framesStored == 0 || firstStored >= times.size())
        return;
    constexpr double kFrameSeconds = 1.0 / 15.0;
    const double from = times[firstStored];
    const double to = times.back() + kFrameSeconds;
    const std::vector<double> beats = timer.beats(from, to);
    report.hrv = MeasurementReport::Variability{
        BeatTimer::variability(beats, timer.frameGaps(beats), timer.settings()), from, to};

    // The newest estimate's window: its frames up to the one it was made on.
    const auto window = static_cast<std::size_t>(std::max(1, settings.heartrate().windowFrames()));
    const std::size_t last = report.heartrate.accepted.empty()
                                 ? times.size()
                                 : std::min(times.size(), static_cast<std::size_t>(report.heartrate.accepted.back().frame));
    const std::size_t first = std::max(firstStored, last > window ? last - window : 0);
    if (first >= last)
        return;
    const double windowFrom = times[first], windowTo = times[last - 1] + kFrameSeconds;
    for (const double beat : beats)
        if (beat >= windowFrom && beat < windowTo)
            report.beats.push_back(beat);
}

// Runs the queue at the wall clock's pace; `eachStep` runs between steps,
// so that a clock on the screen keeps moving while nothing else happens.
void runPaced(VirtualClockQueue& queue, const std::function<void()>& eachStep)
{
    constexpr auto kStep = std::chrono::milliseconds(10);
    const auto start = std::chrono::steady_clock::now();
    while (!queue.empty()) {
        queue.runFor(std::chrono::duration_cast<MainQueue::Duration>(kStep));
        eachStep();
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(queue.now()));
    }
}

} // namespace

MeasurementReport runMeasurement(const MeasurementRunOptions& options, const TuningSettings& settings)
{
    VirtualClockQueue virtualQueue;
    MainQueue& queue = options.queue ? *options.queue : virtualQueue;
    ConsoleAlertPresenter console(queue, options.alertStream);
    WatchingAlertPresenter alerts(options.alerts ? *options.alerts : console);
    const std::string modelKey = options.deviceModelKey.empty() ? Utils::platformString() : options.deviceModelKey;

    FixedCameraPlatform fixedCameras;
    if (options.source && !options.cameras)
        fixedCameras.addDevice(options.source);
    CameraPlatform& cameras = options.cameras ? *options.cameras : fixedCameras;
    VideoProcessing video(cameras, settings, queue, modelKey, &alerts);
    VideoProcessingCamera camera(video);
    Data data(settings);
    const auto heartrateProcessing = makeHeartrateEstimator(settings.heartrate());
    const auto spo2Processing = makeSpo2Estimator(settings.spo2(), modelKey);
    ChartFourierView trace;
    HeadlessDisplay display(queue, options.onProgress);

    MeasurementControl control({settings, data, *heartrateProcessing, *spo2Processing, camera, display, trace,
                                *options.recorder, alerts,
                                [&queue](double delay, std::function<void()> work) {
                                    queue.postAfter(secondsToDuration(delay), std::move(work));
                                },
                                [&cameras] { return Utils::isCameraAllowed(cameras.authorizationStatusForVideo()); },
                                [] {}});
    control.runHeartrate = options.runHeartrate;
    control.runSpo2 = options.runSpo2;
    video.setDelegate(&control);

    MeasurementReport report;
    // The beat timer reads every frame, the thinned-out ones too.
    BeatTimer beatTimer(options.beatTimer);
    video.setFrameObserver([&](MainQueue::Duration time, const FrameLevels& levels, bool delivered) {
        const double seconds = durationToSeconds(time);
        if (delivered) {
            report.frameSeconds.push_back(seconds);
            if (options.timeline)
                options.timeline->frames.push_back({seconds, levels.red, levels.green, levels.blue});
        }
        if (options.runHeartrate)
            beatTimer.addFrame(seconds, levels.red, levels.green, levels.blue);
    });

    report.heartrate.selected = options.runHeartrate;
    report.spo2.selected = options.runSpo2;
    control.onHeartrateAccepted = [&](int frame, float value, float diffPercent) {
        report.heartrate.accepted.push_back({frame, value, diffPercent});
    };
    control.onSpo2Accepted = [&](int frame, float value) { report.spo2.accepted.push_back({frame, value, 0.0f}); };
    if (options.timeline) {
        // An estimate is made on the newest frame delivered.
        const auto now = [&report] { return report.frameSeconds.empty() ? 0.0 : report.frameSeconds.back(); };
        control.onHeartrateEstimated = [&, now](float value, bool accepted) {
            options.timeline->heartrate.push_back({now(), value, accepted});
        };
        control.onSpo2Estimated = [&, now](float value, bool accepted) {
            options.timeline->spo2.push_back({now(), value, accepted});
        };
    }

    queue.post([&control] { control.beginButtonPush(); });
    if (options.stopAfterSeconds) {
        queue.postAfter(secondsToDuration(*options.stopAfterSeconds), [&] {
            if (!control.isDone())
                control.stopButtonPush();
        });
    }
    // A live camera runs in real time too: its clock moves between events.
    // A tick left on that queue after this run does nothing.
    const auto running = std::make_shared<bool>(true);
    std::function<void()> tick;
    if (options.queue && options.onProgress) {
        tick = [&, alive = std::weak_ptr<bool>(running)] {
            if (alive.expired())
                return;
            display.tick();
            if (!display.endTime)
                queue.postAfter(secondsToDuration(0.1), tick);
        };
        queue.postAfter(secondsToDuration(0.1), tick);
    }
    if (options.realtime && !options.queue)
        runPaced(virtualQueue, [&display] { display.tick(); });
    else
        queue.run();

    if (alerts.cameraFailed)
        report.outcome = MeasurementOutcome::CameraError;
    else if (display.outcome)
        report.outcome = *display.outcome;
    else
        report.outcome = MeasurementOutcome::SourceEnded;
    if (!control.isDone())
        control.stopRunning();

    report.advice = display.advice;
    report.seconds = durationToSeconds(display.endTime ? *display.endTime : queue.now());
    report.framesDelivered = video.counter();
    report.framesStored = static_cast<long long>(data.rawRedValues().size());
    report.framesDropped = video.framedrops();
    report.heartrate.done = control.isHeartrateDone();
    report.spo2.done = control.isSpo2Done();
    report.spo2.unmeasurable = control.spo2Unmeasurable();
    if (control.isHeartrateDone())
        report.heartrate.finalValue = control.finalHeartrate();
    if (control.isSpo2Done())
        report.spo2.finalValue = control.finalSpo2();
    timeBeats(report, beatTimer, settings);
    if (options.timeline && report.hrv)
        options.timeline->beats = beatTimer.beats(report.hrv->fromSeconds, report.hrv->toSeconds);
    return report;
}

} // namespace lumitra
