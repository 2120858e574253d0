/*
 * Turns START and STOP taps and a stream of camera frames into one stored heart-rate and SpO2
 * record. A START tap is checked, delayed and followed by a countdown; when that ends, canBegin_
 * is set, each frame's values are collected, and selected frames go on to the estimators. Accepted
 * estimates feed medians and progress until a side is complete, and the side that finishes last
 * leads to done(), which stores the record. isDone_ and canBegin_ gate this path: once a
 * measurement has ended, further frames only advance the camera's counter.
 */
#include "measurement/MeasurementControl.h"

#include "capture/ChartFourierView.h"
#include "measurement/Data.h"
#include "measurement/MeasurementDisplay.h"
#include "tuning/TuningSettings.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "processing/Estimators.h"
#include "processing/VectorUtils.h"

#include <algorithm>
#include <string>

namespace lumitra {
namespace {

// Remainder truncated toward zero; a skip of 0 selects no frame, as if the
// remainder were the counter itself.
std::int32_t frameRemainder(std::int32_t counter, std::int32_t skip) { return skip == 0 ? counter : counter % skip; }

// Serves both the running values and the final heart rate, so the heart rate shown at the last
// accepted estimate equals the one that is stored. The final SpO2 is taken over all values instead
// and may differ from the last one shown.
float medianOfNewest(const std::vector<float>& values, std::size_t count)
{
    return VectorUtils::medianOf(VectorUtils::lastObjectsOf(values, count));
}

// Share of the needed values, capped at 1 because more may be accepted than needed: 4 of 10 gives
// 0.4, 12 of 10 gives 1. The callers add the new value first, so count is at least 1 here; a count
// of 0 with needed 0 would give NaN.
double progressOf(std::size_t count, int needed)
{
    return std::min(1.0, (1.0 / static_cast<double>(needed)) * static_cast<double>(count));
}

std::string describeValues(const std::vector<float>& values)
{
    std::string text = "(";
    char number[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        // %g drops trailing zeros, so 95.5 and 96 come out as "(95.5, 96)", and an empty list as
        // "()". A float printed this way with its separator fits well within the 32 bytes.
        std::snprintf(number, sizeof number, "%s%g", i == 0 ? "" : ", ", static_cast<double>(values[i]));
        text += number;
    }
    return text + ")";
}

PopupRequest warning(std::string title, std::string text)
{
    PopupRequest request;
    request.kind = PopupKind::Warning;
    request.title = std::move(title);
    request.subtitle = std::move(text);
    request.closeButtonTitle = "Done";
    request.closeOnTapOutside = true;
    return request;
}

} // namespace

// Unlike warning(), this leaves closeOnTapOutside at its default.
PopupRequest unusableSettingsPopup(const std::string& problem)
{
    PopupRequest request;
    request.kind = PopupKind::Error;
    request.title = "Measurements cannot start";
    request.subtitle = "The tuning settings cannot be used, so no measurement can start:\n" + problem;
    request.closeButtonTitle = "Done";
    return request;
}

MeasurementControl::MeasurementControl(Parts parts) : parts_(std::move(parts)) {}

void MeasurementControl::addObserver(MeasurementObserver observer) { observers_.push_back(std::move(observer)); }

// Observers run synchronously, before the caller's next step. One that adds another observer from
// inside its call could reallocate the vector being walked here, so observers have to be added
// outside of events.
void MeasurementControl::publish(const MeasurementEvent& event)
{
    for (const auto& observer : observers_)
        observer(event);
}

void MeasurementControl::beginButtonPush()
{
    // Every setting would read 0: the measurement would run but mean nothing.
    if (!parts_.settings.problem().empty()) {
        publish(measurement_event::StartRefused{StartRefusal::UnusableSettings, parts_.settings.problem()});
        parts_.alerts.showPopup(unusableSettingsPopup(parts_.settings.problem()));
        return;
    }
    // With both sides off, no estimator would ever run and nothing could complete the measurement.
    if (!runSpo2 && !runHeartrate) {
        publish(measurement_event::StartRefused{StartRefusal::NothingSelected, {}});
        parts_.alerts.showPopup(warning("Nothing to run", "You have disabled both heartrate and spo2 measurements. "
                                                          "Enable at least one of them before tapping START."));
        return;
    }
    // The weak pointer expires together with lifetime_, so a control destroyed during the delay is
    // not touched. Testing it before using `this` is enough as long as destruction and callback
    // share one queue.
    parts_.runAfter(kTapDelaySeconds, [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (!alive.expired())
            startAfterTap();
    });
}

void MeasurementControl::startAfterTap()
{
    LUMITRA_DEBUG("Tapped Begin");
    // Asked after the delay and before any state is reset, so a refusal leaves the results of the
    // previous measurement readable.
    if (!parts_.isCameraAllowed()) {
        publish(measurement_event::StartRefused{StartRefusal::NoCameraAccess, {}});
        parts_.alerts.showPopup(warning(
            "No Camera Access",
            "Without camera access this app won't work. It's essential for Lumitra to have access to the Camera. "
            "Please allow Lumitra to use the camera in your desktop's privacy settings."));
        return;
    }

    // Clears what the previous measurement left behind. canBegin_ stays false through the
    // countdown, so frames arriving meanwhile are not collected. finalHeartrate_ and finalSpo2_
    // are not cleared here: they keep their old values until their side completes or SpO2 is given
    // up. lastPulseFrame_ is reset when the countdown ends.
    canBegin_ = false;
    isDone_ = false;
    isHeartrateDone_ = false;
    isSpo2Done_ = false;
    spo2Unmeasurable_ = false;
    spo2GivenUpReason_ = nullptr;
    heartrateDoneFrame_ = -1;
    failedHeartratesCounter_ = 0;
    failedSpo2Counter_ = 0;
    framesWhereLowSig_ = 0;
    countDown_ = kCountDownSeconds;
    pulseCheck_ = PulseCheck::Collecting;

    // The estimators, the data and the trace are reset before recording starts, so the first new
    // frame does not meet the old ones.
    parts_.heartrateProcessing.reset();
    parts_.spo2Processing.reset();
    parts_.data.reset();
    parts_.trace.reset();

    parts_.display.showStateTappedStart();
    publish(measurement_event::Started{});

    if (!parts_.camera.startRecording()) {
        PopupRequest error;
        error.kind = PopupKind::Error;
        error.title = "Error";
        error.subtitle = "There seems to be a problem with the video camera. Check your camera settings.";
        error.closeButtonTitle = "Done";
        error.closeOnTapOutside = true;
        parts_.alerts.showPopup(std::move(error));
        // Back to START rather than waiting for frames that will not come.
        isDone_ = true;
        parts_.display.showStateAfterLowSig();
        publish(ended(MeasurementEnd::CameraFailed));
        return;
    }

    PopupRequest waiting;
    waiting.kind = PopupKind::Waiting;
    waiting.title = "Starting ...";
    waiting.subtitle = "Cover flash and camera lens with finger...";
    waiting.durationSeconds = countDown_;
    // Dismissal of this pop-up is what moves the measurement on: without this callback canBegin_
    // would stay false and no frame would be measured.
    waiting.onDismiss = [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (!alive.expired())
            countdownEnded();
    };
    parts_.alerts.showPopup(std::move(waiting));
    publish(measurement_event::CountdownStarted{static_cast<double>(kCountDownSeconds)});
}

void MeasurementControl::countdownEnded()
{
    // A STOP during the countdown has already set isDone_; without this test the dismissed pop-up
    // would light the torch and start measuring after all.
    if (isDone_)
        return;
    startTorch();
    canBegin_ = true;
    // A negative value means that no estimate has been judged yet, so the time without a pulse
    // starts at the first estimate and not at the tap.
    lastPulseFrame_ = -1;
    parts_.display.showStateMeasuring();
    publish(measurement_event::MeasuringStarted{});
}

void MeasurementControl::startTorch()
{
    if (!parts_.camera.isTorchOff())
        return;
    LUMITRA_DEBUG("starting torch/flash");
    parts_.camera.switchTorchAndFlashOn();
}

// Per-frame step: counts the frame, stores its values, then offers it to the heart-rate side and
// after that to the SpO2 side. The order matters, because a heart rate completed in this frame
// already counts for the SpO2 checks below.
void MeasurementControl::updateMeasurementsWithRed(float red, float green, float blue, float hr)
{
    // Counted even when the frame is not measured, so the counter can run ahead of the number of
    // collected values. The skip rules and time limits use the counter, the window checks use the
    // collected size.
    const std::int32_t counter = parts_.camera.counter() + 1;
    parts_.camera.setCounter(counter);
    if (isDone_ || !canBegin_)
        return;

    LUMITRA_DEBUG("red %i, green %i, blue: %i", static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
    Data& data = parts_.data;
    data.addRedValue(red);
    data.addGreenValue(green);
    data.addBlueValue(blue);
    data.addHRValue(hr);
    parts_.trace.addDataPoint(hr);
    parts_.trace.updateChart();
    publish(measurement_event::FrameMeasured{hr});

    const auto& heartrate = parts_.settings.heartrate();
    const int heartrateWindow = heartrate.windowFrames();
    const int heartrateSkip = heartrate.skipFramesBetweenMeasurements;
    if (runHeartrate) {
        const auto collected = static_cast<long long>(data.rawHRValues().size());
        // An estimator may start on fewer frames than its window, never more.
        const auto window = static_cast<std::size_t>(std::max(0, heartrateWindow));
        const auto firstEstimate =
            static_cast<long long>(std::min(window, parts_.heartrateProcessing.framesBeforeFirstEstimate(window)));
        if (collected >= firstEstimate && !isHeartrateDone_) {
            // Equality instead of >= makes the switch to the chart a single event, provided the
            // list grows by one value per frame. With a window of 150 it comes at 180 values,
            // unless the heart rate is already final by then.
            if (collected == static_cast<long long>(heartrateWindow) + 30) {
                parts_.display.showStateChart();
                publish(measurement_event::TraceReady{});
            }
            // With a skip of 5, frames 5, 10 and 15 have remainder 0 and are estimated; with 1,
            // every frame is.
            if (frameRemainder(counter, heartrateSkip) < 1) {
                LUMITRA_DEBUG("not skipping hr frame %i", counter);
                manageHeartrate();
            } else {
                LUMITRA_DEBUG("skipping hr frame %i", counter);
            }
        }
    }

    const auto& spo2 = parts_.settings.spo2();
    // The limit is counted in frames at 15 per second: 10 seconds give 150, so a heart rate final
    // at frame 400 leads to giving up at frame 550. Without a configured limit there is no such
    // deadline. It stands before the SpO2 skip test, so it is checked on skipped frames too.
    if (runSpo2 && isHeartrateDone_ && !isSpo2Done_ && spo2.secondsAfterHeartrate &&
        counter - heartrateDoneFrame_ >= static_cast<std::int32_t>(*spo2.secondsAfterHeartrate * 15.0)) {
        giveUpSpo2(kSpo2TooLateAdvice);
        return;
    }
    const int spo2Window = spo2.windowFrames();
    const int framesBeforeBeginning = spo2.framesBeforeBeginning;
    const int spo2Skip = spo2.skipFramesBetweenMeasurements;
    // This return ends the whole step, so anything that must happen on every frame has to stand
    // above it.
    if (frameRemainder(counter, spo2Skip) >= 1) {
        LUMITRA_DEBUG("skipping spo2 frame %i", counter);
        return;
    }
    LUMITRA_DEBUG("not skipping spo2 frame %i", counter);
    // The extra lead frames delay only the first estimate: a window of 300 with 30 lead frames
    // starts at 330 collected values.
    if (runSpo2 &&
        static_cast<long long>(data.rawRedValues().size()) >=
            static_cast<long long>(spo2Window) + framesBeforeBeginning &&
        !isSpo2Done_)
        manageSpo2();
}

void MeasurementControl::manageHeartrate()
{
    const Data& collected = parts_.data;
    HeartrateEstimate estimate = parts_.heartrateProcessing.calculateHeartrate(
        collected.rawHRValues(), {collected.rawRedValues(), collected.rawGreenValues(), collected.rawBlueValues()});
    // This may find that the pulse has been missing for too long and end the measurement, which is
    // why isDone_ is tested again before the estimate is used.
    notePulseCheck(parts_.heartrateProcessing.pulseCheck(), parts_.camera.counter());
    if (isDone_)
        return;
    const float heartrate = estimate.heartrate;
    const float diffPercent = estimate.diffPercent;
    const auto& settings = parts_.settings.heartrate();
    // Despite its name, a higher diffPercent is better here: with a limit of 90, an estimate at 92
    // is accepted and one at 89 is rejected.
    const float validPercent = static_cast<float>(settings.validPercent);
    if (onHeartrateEstimated)
        onHeartrateEstimated(heartrate, diffPercent >= validPercent && !isHeartrateDone_);
    if (diffPercent < validPercent)
        publish(measurement_event::EstimateRejected{MeasuredSide::Heartrate, heartrate, parts_.camera.counter()});

    if (diffPercent >= validPercent) {
        failedHeartratesCounter_ = 0;
        if (isHeartrateDone_)
            return;
        Data& data = parts_.data;
        // The estimate is moved away here, so its heartrate and diffPercent were copied out above;
        // read the copies from here on.
        data.addFourierValues(std::move(estimate));
        data.addHeartrateValue(heartrate);
        if (onHeartrateAccepted)
            onHeartrateAccepted(parts_.camera.counter(), heartrate, diffPercent);
        const float median = medianOfNewest(data.heartrateValues(), kDisplayedMedianCount);
        LUMITRA_DEBUG("hr: %.0f", static_cast<double>(median));
        parts_.display.showHeartrate(median);
        parts_.display.setHeartrateGauge(median, true);
        const double progress = progressOf(data.fourierValues().size(), settings.neededValidHeartrate);
        parts_.display.setHeartrateProgress(progress, true);
        publish(measurement_event::EstimateAccepted{MeasuredSide::Heartrate, heartrate, parts_.camera.counter(),
                                                 diffPercent, median, progress});
        // Completion is judged by the number of stored estimates, so this has to follow
        // addFourierValues.
        if (parts_.heartrateProcessing.isDone(data.fourierValues().size()))
            doneHeartrate();
        return;
    }

    if (isHeartrateDone_)
        return;
    const std::int32_t previous = failedHeartratesCounter_;
    failedHeartratesCounter_ = previous + 1;
    // Shows "--" from the 30th failure in a row, when the previous count is 29. An accepted
    // estimate sets the count back to 0, so short gaps keep the last value on screen.
    if (previous >= 29) {
        parts_.display.showHeartrateDefault();
        publish(measurement_event::ValueLost{MeasuredSide::Heartrate});
    }
}

// Tells the display and the observers only when the result changes, then measures how long a pulse
// has been missing.
void MeasurementControl::notePulseCheck(PulseCheck check, std::int32_t counter)
{
    if (check != pulseCheck_) {
        LUMITRA_INFO("Finger check: %s", pulseCheckName(check));
        pulseCheck_ = check;
        parts_.display.showSignalAdvice(adviceFor(check));
        publish(measurement_event::SignalAdvice{check});
    }
    // The time without a pulse counts from the first estimate on.
    if (check == PulseCheck::Pulse || check == PulseCheck::Collecting || lastPulseFrame_ < 0) {
        lastPulseFrame_ = counter;
        return;
    }
    const double stopSeconds = parts_.settings.heartrate().noPulseStopSeconds;
    // A stop time of 8 seconds means 120 counted frames since the last pulse. Since this runs only
    // on estimated frames, the stop can come a few frames later; a setting of 0 or less turns it
    // off.
    if (stopSeconds > 0 && counter - lastPulseFrame_ >= static_cast<std::int32_t>(stopSeconds * 15.0))
        showNoPulseAlert(check);
}

void MeasurementControl::manageSpo2()
{
    // No SpO2 without a pulse behind it, when the heart-rate side can tell.
    const PulseCheck check = runHeartrate ? parts_.heartrateProcessing.pulseCheck() : PulseCheck::Collecting;
    // With the heart-rate side off, check is Collecting and the estimate goes ahead. A skipped
    // estimate raises the failure count but leaves the display alone, so "--" may then appear
    // sooner at the next estimate without a value.
    if (check != PulseCheck::Pulse && check != PulseCheck::Collecting) {
        ++failedSpo2Counter_;
        return;
    }
    const float spo2 = parts_.spo2Processing.calculateSpo2(
        {parts_.data.rawRedValues(), parts_.data.rawGreenValues(), parts_.data.rawBlueValues()},
        parts_.display.diagnosticLabel());
    LUMITRA_DEBUG("spo2 %.2f, counter: %i", static_cast<double>(spo2), parts_.camera.counter());
    // Once one SpO2 value has been accepted, this stays false whatever the light does. If the
    // heart rate is still open the flag is only remembered, and doneHeartrate() acts on it.
    spo2Unmeasurable_ = parts_.data.spo2Values().empty() && !parts_.spo2Processing.lightCanGiveSpo2();
    if (spo2Unmeasurable_ && isHeartrateDone_) {
        giveUpSpo2(kSpo2UnmeasurableAdvice);
        return;
    }

    // Zero, a negative number and NaN all fail this test and are counted as failures further down,
    // not as weak signals.
    if (spo2 > 0.0f) {
        const auto& spo2Row = parts_.settings.spo2();
        const float threshold = spo2Row.acceptanceThreshold ? static_cast<float>(*spo2Row.acceptanceThreshold)
                                                            : kSpo2AcceptanceThreshold;
        if (onSpo2Estimated)
            onSpo2Estimated(spo2, spo2 >= threshold);
        if (spo2 >= threshold) {
            framesWhereLowSig_ = 0;
            Data& data = parts_.data;
            data.addSpo2Value(spo2);
            failedSpo2Counter_ = 0;
            if (onSpo2Accepted)
                onSpo2Accepted(parts_.camera.counter(), spo2);
            const float median = medianOfNewest(data.spo2Values(), kDisplayedMedianCount);
            parts_.display.showSpo2(median);
            parts_.display.setSpo2Gauge(median, true);
            const double progress =
                progressOf(data.spo2Values().size(), parts_.settings.spo2().neededValidSpo2);
            parts_.display.setSpo2Progress(progress, true);
            publish(measurement_event::EstimateAccepted{MeasuredSide::Spo2, spo2, parts_.camera.counter(), 0.0f, median,
                                                     progress});
        } else {
            ++framesWhereLowSig_;
            publish(measurement_event::EstimateRejected{MeasuredSide::Spo2, spo2, parts_.camera.counter()});
            parts_.display.showSpo2Default();
            publish(measurement_event::ValueLost{MeasuredSide::Spo2});
            // Counts rejected estimates since the last accepted one, so the 60th ends the
            // measurement. Estimates without any value in between neither add to the count nor
            // clear it.
            if (framesWhereLowSig_ >= kLowSignalStopCount)
                showLogSigAlert();
        }
        if (parts_.spo2Processing.isDone(parts_.data.spo2Values().size()))
            doneSpo2();
        return;
    }

    const std::int32_t previous = failedSpo2Counter_;
    failedSpo2Counter_ = previous + 1;
    // Here "--" appears at the 31st failure, one later than for the heart rate.
    if (previous >= 30) {
        parts_.display.showSpo2Default();
        publish(measurement_event::ValueLost{MeasuredSide::Spo2});
    }
}

// Makes the heart rate final and then chooses: finish if SpO2 is complete or switched off, give it
// up if the light cannot yield it, otherwise keep measuring. The value goes to health at this
// point, while the joint record waits for done().
void MeasurementControl::doneHeartrate()
{
    LUMITRA_DEBUG("Done HR");
    isHeartrateDone_ = true;
    heartrateDoneFrame_ = parts_.camera.counter();
    finalHeartrate_ = medianOfNewest(parts_.data.heartrateValues(), kDisplayedMedianCount);
    parts_.recorder.setLastHeartrate(finalHeartrate_);
    parts_.display.showHeartrate(finalHeartrate_);
    parts_.display.setHeartrateGauge(finalHeartrate_, true);
    parts_.display.showFinalHeartrate(finalHeartrate_);
    publish(measurement_event::SideFinished{MeasuredSide::Heartrate, finalHeartrate_});
    parts_.recorder.writeHeartrateToHealth(static_cast<double>(finalHeartrate_));
    if (isSpo2Done_ || !runSpo2)
        done();
    else if (spo2Unmeasurable_)
        giveUpSpo2(kSpo2UnmeasurableAdvice);
}

// The light cannot give an SpO2 (red clipped or dark, or no second colour),
// or the SpO2 row's "secondsAfterHeartrate" have passed since the heart rate
// was final: waiting on would lose the heart rate at STOP, so the measurement
// is stored with the heart rate alone.
void MeasurementControl::giveUpSpo2(const char* reason)
{
    if (isDone_)
        return; // the heart rate's completion gave up already, earlier in this frame
    LUMITRA_INFO("Storing the heart rate alone: %s", reason);
    // Only the pointer is kept, so the text must outlive the measurement, as the class's constants
    // do.
    spo2GivenUpReason_ = reason;
    finalSpo2_ = 0.0f; // not the value of an earlier measurement
    parts_.display.showSpo2Default();
    publish(measurement_event::ValueLost{MeasuredSide::Spo2});
    done();
}

// Counterpart of doneHeartrate(): whichever side completes second finds the other's flag set and
// calls done(). The side's own flag is set first, so it is already true for anything called from
// here.
void MeasurementControl::doneSpo2()
{
    LUMITRA_DEBUG("Done Spo2");
    isSpo2Done_ = true;
    const auto& values = parts_.data.spo2Values();
    LUMITRA_DEBUG("spo2 values: %s", describeValues(values).c_str());
    finalSpo2_ = VectorUtils::medianOf(values);
    parts_.recorder.setLastSpo2(finalSpo2_);
    parts_.display.showSpo2(finalSpo2_);
    parts_.display.setSpo2Gauge(finalSpo2_, true);
    parts_.display.showFinalSpo2(finalSpo2_);
    publish(measurement_event::SideFinished{MeasuredSide::Spo2, finalSpo2_});
    parts_.recorder.writeSpo2ToHealth(static_cast<double>(finalSpo2_));
    if (isHeartrateDone_ || !runHeartrate)
        done();
}

void MeasurementControl::done()
{
    LUMITRA_DEBUG("Done Both");
    // Comes first so that isDone_ is already set when the display, the recorder and the observers
    // are called.
    stopRunning();
    if (spo2GivenUpReason_)
        parts_.display.showStateDoneWithoutSpo2(spo2GivenUpReason_);
    else
        parts_.display.showStateDone();
    // Compares pointers, not text: giveUpSpo2() has to be passed this very constant, as an equal
    // string stored elsewhere would be reported as Spo2TooLate.
    auto event = ended(spo2GivenUpReason_ == kSpo2UnmeasurableAdvice ? MeasurementEnd::Spo2Unmeasurable
                       : spo2GivenUpReason_                         ? MeasurementEnd::Spo2TooLate
                                                                    : MeasurementEnd::Finished);
    // A side that was switched off is stored as 0, so a final value left from an earlier
    // measurement does not slip into this record.
    event.heartrate = runHeartrate ? static_cast<double>(finalHeartrate_) : 0.0;
    event.spo2 = runSpo2 ? static_cast<double>(finalSpo2_) : 0.0;
    event.at = parts_.now();
    parts_.recorder.saveHeartrate(event.heartrate, event.spo2, event.at, LabelFlags{});
    parts_.recorder.recordSignificantEvent();
    publish(event);
}

void MeasurementControl::stopButtonPush()
{
    parts_.runAfter(kTapDelaySeconds, [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (alive.expired())
            return;
        stopRunning();
        parts_.display.showStateTappedStop();
        publish(ended(MeasurementEnd::Stopped));
    });
}

// Shared first step of the endings after a successful start. It publishes nothing and chooses no
// screen state; each caller adds its own.
void MeasurementControl::stopRunning()
{
    parts_.camera.stopRecording();
    parts_.display.stopMeasuringEffects();
    isDone_ = true;
    canBegin_ = false;
}

// A recording has no more frames: waiting on would never end, so the
// measurement stops and says what is missing.
void MeasurementControl::videoEnded()
{
    if (isDone_)
        return;
    stopRunning();
    // At least one of these is true, because done() would have set isDone_ if every selected side
    // were complete. That is why the last choice below can only mean a missing SpO2 value.
    const bool needsHeartrate = runHeartrate && !isHeartrateDone_;
    const bool needsSpo2 = runSpo2 && !isSpo2Done_;
    const char* missing = needsHeartrate && needsSpo2 ? "a heart rate or SpO2 value"
                          : needsHeartrate           ? "a heart rate"
                                                     : "an SpO2 value";
    LUMITRA_INFO("Recording ended before %s was found", missing);
    parts_.display.showStateSourceEnded();
    auto event = ended(MeasurementEnd::SourceEnded);
    event.missingHeartrate = needsHeartrate;
    event.missingSpo2 = needsSpo2;
    publish(event);
    parts_.alerts.showPopup(warning("Recording ended", std::string("The recording ended before ") + missing +
                                                           " was found, so nothing was stored. A measurement needs "
                                                           "about 30 seconds of a fingertip held still on the lens "
                                                           "and its light."));
}

void MeasurementControl::showLogSigAlert()
{
    stopRunning();
    parts_.display.showStateAfterLowSig();
    // The two escaped bytes are the UTF-8 form of the one-half sign. A hex escape runs on over
    // following hex digits, so the hyphen after it also ends it.
    PopupRequest request =
        warning("Got problems?", "If you keep getting '--' spo2 values, remove your finger, then tap START, and "
                                 "replace your finger on the flash and camera lens after \xC2\xBD-1 second.");
    request.buttons.push_back({"Read FAQ", parts_.showFaq, {}});
    parts_.alerts.showPopup(std::move(request));
    publish(ended(MeasurementEnd::WeakSignal));
}

void MeasurementControl::showNoPulseAlert(PulseCheck check)
{
    LUMITRA_INFO("No pulse: %s", pulseCheckName(check));
    stopRunning();
    // Copied into a string once, so the screen and the pop-up show the same advice.
    const std::string advice = adviceFor(check);
    parts_.display.showStateAfterNoPulse(advice);
    PopupRequest request = warning("Finger check", advice);
    request.buttons.push_back({"Read FAQ", parts_.showFaq, {}});
    parts_.alerts.showPopup(std::move(request));
    auto event = ended(MeasurementEnd::NoPulse);
    event.check = check;
    publish(event);
}

// Sets only the reason; callers fill in the fields their ending needs, such as the values in
// done() or the check in showNoPulseAlert().
measurement_event::MeasurementEnded MeasurementControl::ended(MeasurementEnd reason)
{
    measurement_event::MeasurementEnded event;
    event.reason = reason;
    return event;
}

} // namespace lumitra
