#include "measurement/MeasurementSession.h"

#include "measurement/MeasurementTraces.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
#include "processing/Estimators.h"
#include "processing/VectorUtils.h"

#include <algorithm>
#include <string>

namespace lumitra::measurement {
namespace {

// Remainder truncated toward zero; a skip of 0 selects no frame, as if the
// remainder were the counter itself.
std::int32_t frameRemainder(std::int32_t counter, std::int32_t skip) { return skip == 0 ? counter : counter % skip; }

float medianOfNewest(const std::vector<float>& values, std::size_t count)
{
    return processing::medianOf(processing::lastObjectsOf(values, count));
}

double progressOf(std::size_t count, int needed)
{
    return std::min(1.0, (1.0 / static_cast<double>(needed)) * static_cast<double>(count));
}

std::string describeValues(const std::vector<float>& values)
{
    std::string text = "(";
    char number[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%g", i == 0 ? "" : ", ", static_cast<double>(values[i]));
        text += number;
    }
    return text + ")";
}

const char* givenUpReason(MeasurementEnd end)
{
    return end == MeasurementEnd::Spo2Unmeasurable ? "the light cannot give an SpO2" : "no SpO2 in the time allowed";
}

// The time the quality meter gives a frame: its counter's, at 15 a second.
double frameSeconds(std::int32_t counter) { return static_cast<double>(counter) / 15.0; }

measurement_event::MeasurementEnded ended(MeasurementEnd reason)
{
    measurement_event::MeasurementEnded event;
    event.reason = reason;
    return event;
}

} // namespace

MeasurementSession::MeasurementSession(Parts parts) : parts_(std::move(parts)) {}

void MeasurementSession::addObserver(MeasurementObserver observer) { observers_.push_back(std::move(observer)); }

void MeasurementSession::publish(const MeasurementEvent& event)
{
    for (const auto& observer : observers_)
        observer(event);
}

void MeasurementSession::start()
{
    // Every setting would read 0: the measurement would run but mean nothing.
    if (!parts_.settings.problem().empty()) {
        publish(measurement_event::StartRefused{StartRefusal::UnusableSettings, parts_.settings.problem()});
        return;
    }
    if (!runSpo2 && !runHeartrate) {
        publish(measurement_event::StartRefused{StartRefusal::NothingSelected, {}});
        return;
    }
    shownSpo2_ = parts_.shownSpo2 ? parts_.shownSpo2() : processing::ShownSpo2::forRow(parts_.settings.spo2(), std::nullopt);
    // Nothing would be shown or stored.
    if (!runHeartrate && shownSpo2_.withheld()) {
        publish(measurement_event::StartRefused{StartRefusal::Spo2NeedsCalibration, {}});
        return;
    }
    parts_.runAfter(kTapDelaySeconds, [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (!alive.expired())
            startAfterTap();
    });
}

void MeasurementSession::startAfterTap()
{
    LUMITRA_DEBUG("Tapped Begin");
    if (!parts_.isCameraAllowed()) {
        publish(measurement_event::StartRefused{StartRefusal::NoCameraAccess, {}});
        return;
    }

    canBegin_ = false;
    isDone_ = false;
    isHeartrateDone_ = false;
    isSpo2Done_ = false;
    spo2Unmeasurable_ = false;
    storedEnd_ = MeasurementEnd::Finished;
    heartrateDoneFrame_ = -1;
    failedHeartratesCounter_ = 0;
    failedSpo2Counter_ = 0;
    framesWhereLowSignal_ = 0;
    pulseCheck_ = processing::PulseCheck::Collecting;
    qualityMeter_.reset();
    acceptedHeartrates_.clear();
    acceptedBeatsCounted_.clear();

    parts_.heartrateProcessing.reset();
    parts_.spo2Processing.reset();
    parts_.traces.reset();
    detail_.reset();

    publish(measurement_event::Started{runSpo2 ? shownSpo2_.withheld() : std::nullopt, runSpo2 && shownSpo2_.calibrated()});

    if (!parts_.camera.startRecording()) {
        // Back to START rather than waiting for frames that will not come.
        isDone_ = true;
        auto event = ended(MeasurementEnd::CameraFailed);
        event.cameraProblem = parts_.camera.startProblem();
        end(event);
        return;
    }
    publish(measurement_event::CountdownStarted{static_cast<double>(kCountDownSeconds)});
}

void MeasurementSession::countdownFinished()
{
    if (isDone_)
        return;
    startTorch();
    canBegin_ = true;
    lastPulseFrame_ = -1;
    publish(measurement_event::MeasuringStarted{});
}

void MeasurementSession::startTorch()
{
    if (!parts_.camera.isTorchOff())
        return;
    LUMITRA_DEBUG("starting torch/flash");
    parts_.camera.switchTorchAndFlashOn();
}

void MeasurementSession::takeLevels(const capture::FrameLevels& levels)
{
    const std::int32_t counter = parts_.camera.counter() + 1;
    parts_.camera.setCounter(counter);
    if (isDone_ || !canBegin_)
        return;

    LUMITRA_DEBUG("red %i, green %i, blue: %i", static_cast<int>(levels.red), static_cast<int>(levels.green),
                  static_cast<int>(levels.blue));
    MeasurementTraces& data = parts_.traces;
    data.addRedValue(levels.red);
    data.addGreenValue(levels.green);
    data.addBlueValue(levels.blue);
    data.addPulseValue(levels.pulse);
    qualityMeter_.addFrame(frameSeconds(counter), levels.red, levels.green, levels.blue);
    publish(measurement_event::FrameMeasured{levels.pulse});

    const auto& heartrate = parts_.settings.heartrate();
    const int heartrateWindow = heartrate.windowFrames();
    const int heartrateSkip = heartrate.skipFramesBetweenMeasurements;
    if (runHeartrate) {
        const auto collected = static_cast<long long>(data.pulseValues().size());
        // An estimator may start on fewer frames than its window, never more.
        const auto window = static_cast<std::size_t>(std::max(0, heartrateWindow));
        const auto firstEstimate =
            static_cast<long long>(std::min(window, parts_.heartrateProcessing.framesBeforeFirstEstimate(window)));
        if (collected >= firstEstimate && !isHeartrateDone_) {
            if (collected == static_cast<long long>(heartrateWindow) + 30)
                publish(measurement_event::TraceReady{});
            if (frameRemainder(counter, heartrateSkip) < 1) {
                LUMITRA_DEBUG("not skipping hr frame %i", counter);
                manageHeartrate();
            } else {
                LUMITRA_DEBUG("skipping hr frame %i", counter);
            }
        }
    }

    // What the lens shows is looked at on every frame, whichever sides run
    // and whether the heart rate is done or not: the advice follows the
    // finger, and the SpO2 needs a pulse behind it.
    notePulseCheck(parts_.heartrateProcessing.checkFrames(
                       {data.rawRedValues(), data.rawGreenValues(), data.rawBlueValues()}),
                   counter);
    if (isDone_)
        return;

    const auto& spo2 = parts_.settings.spo2();
    if (measuresSpo2() && isHeartrateDone_ && !isSpo2Done_ && spo2.secondsAfterHeartrate &&
        counter - heartrateDoneFrame_ >= static_cast<std::int32_t>(*spo2.secondsAfterHeartrate * 15.0)) {
        giveUpSpo2(MeasurementEnd::Spo2TooLate);
        return;
    }
    const int spo2Window = spo2.windowFrames();
    const int framesBeforeBeginning = spo2.framesBeforeBeginning;
    const int spo2Skip = spo2.skipFramesBetweenMeasurements;
    if (frameRemainder(counter, spo2Skip) >= 1) {
        LUMITRA_DEBUG("skipping spo2 frame %i", counter);
        return;
    }
    LUMITRA_DEBUG("not skipping spo2 frame %i", counter);
    if (measuresSpo2() &&
        static_cast<long long>(data.rawRedValues().size()) >=
            static_cast<long long>(spo2Window) + framesBeforeBeginning &&
        !isSpo2Done_)
        manageSpo2();
}

void MeasurementSession::frameTimed(double seconds, const capture::FrameLevels& levels, bool delivered)
{
    if (!isDone_)
        detail_.addFrame(seconds, levels, delivered);
}

void MeasurementSession::manageHeartrate()
{
    const MeasurementTraces& collected = parts_.traces;
    processing::HeartrateEstimate estimate = parts_.heartrateProcessing.calculateHeartrate(
        collected.pulseValues(), {collected.rawRedValues(), collected.rawGreenValues(), collected.rawBlueValues()});
    const float heartrate = estimate.heartrate;
    const float diffPercent = estimate.diffPercent;
    const auto& settings = parts_.settings.heartrate();
    const float validPercent = static_cast<float>(settings.validPercent);

    if (diffPercent >= validPercent) {
        failedHeartratesCounter_ = 0;
        if (isHeartrateDone_)
            return;
        MeasurementTraces& data = parts_.traces;
        // After a restart the estimate reads fewer frames than the window:
        // what went into it starts after the movement.
        const int rowWindow = std::max(1, settings.windowFrames());
        const int window = estimate.framesRead > 0 ? std::min(estimate.framesRead, rowWindow) : rowWindow;
        acceptedBeatsCounted_.push_back(estimate.beatsCounted);
        data.addHeartrateEstimate(std::move(estimate));
        data.addHeartrateValue(heartrate);
        acceptedHeartrates_.push_back({parts_.camera.counter(), heartrate, diffPercent, window});
        detail_.heartrateAccepted(parts_.camera.counter(), heartrate);
        const float median = medianOfNewest(data.heartrateValues(), kDisplayedMedianCount);
        LUMITRA_DEBUG("hr: %.0f", static_cast<double>(median));
        publish(measurement_event::EstimateAccepted{
            MeasuredSide::Heartrate, heartrate, parts_.camera.counter(), diffPercent, median,
            progressOf(data.heartrateEstimates().size(), settings.neededValidHeartrate), window});
        if (parts_.heartrateProcessing.isDone(data.heartrateEstimates().size()))
            doneHeartrate();
        return;
    }

    publish(measurement_event::EstimateRejected{MeasuredSide::Heartrate, heartrate, parts_.camera.counter()});
    if (isHeartrateDone_)
        return;
    const std::int32_t previous = failedHeartratesCounter_;
    failedHeartratesCounter_ = previous + 1;
    if (previous >= 29)
        publish(measurement_event::ValueLost{MeasuredSide::Heartrate});
}

void MeasurementSession::notePulseCheck(processing::PulseCheck check, std::int32_t counter)
{
    if (check != pulseCheck_) {
        LUMITRA_INFO("Finger check: %s", processing::pulseCheckName(check));
        pulseCheck_ = check;
        if (check == processing::PulseCheck::Moved)
            qualityMeter_.noteMovement(frameSeconds(counter));
        publish(measurement_event::SignalAdvice{check});
    }
    // The time without a pulse counts from the first check that could tell.
    if (check == processing::PulseCheck::Collecting) {
        lastPulseFrame_ = -1;
        return;
    }
    if (check == processing::PulseCheck::Pulse || lastPulseFrame_ < 0) {
        lastPulseFrame_ = counter;
        return;
    }
    const double stopSeconds = parts_.settings.heartrate().noPulseStopSeconds;
    if (stopSeconds > 0 && counter - lastPulseFrame_ >= static_cast<std::int32_t>(stopSeconds * 15.0))
        stopForNoPulse(check);
}

void MeasurementSession::manageSpo2()
{
    if (!pulseBehindSpo2()) {
        ++failedSpo2Counter_;
        return;
    }
    const float spo2 = parts_.spo2Processing.calculateSpo2(
        {parts_.traces.rawRedValues(), parts_.traces.rawGreenValues(), parts_.traces.rawBlueValues()}, parts_.diagnostics);
    LUMITRA_DEBUG("spo2 %.2f, counter: %i", static_cast<double>(spo2), parts_.camera.counter());
    spo2Unmeasurable_ = parts_.traces.spo2Values().empty() && !parts_.spo2Processing.lightCanGiveSpo2();
    if (spo2Unmeasurable_ && isHeartrateDone_) {
        giveUpSpo2(MeasurementEnd::Spo2Unmeasurable);
        return;
    }

    if (spo2 > 0.0f) {
        const auto& spo2Row = parts_.settings.spo2();
        const float threshold = spo2Row.acceptanceThreshold ? static_cast<float>(*spo2Row.acceptanceThreshold)
                                                            : kSpo2AcceptanceThreshold;
        if (spo2 >= threshold) {
            framesWhereLowSignal_ = 0;
            MeasurementTraces& data = parts_.traces;
            data.addSpo2Value(spo2);
            failedSpo2Counter_ = 0;
            const float median = medianOfNewest(data.spo2Values(), kDisplayedMedianCount);
            publish(measurement_event::EstimateAccepted{
                MeasuredSide::Spo2, spo2, parts_.camera.counter(), 0.0f, shownSpo2_.of(median).value_or(median),
                progressOf(data.spo2Values().size(), spo2Row.neededValidSpo2)});
        } else {
            ++framesWhereLowSignal_;
            publish(measurement_event::EstimateRejected{MeasuredSide::Spo2, spo2, parts_.camera.counter()});
            publish(measurement_event::ValueLost{MeasuredSide::Spo2});
            if (framesWhereLowSignal_ >= kLowSignalStopCount)
                stopForWeakSignal();
        }
        if (parts_.spo2Processing.isDone(parts_.traces.spo2Values().size()))
            doneSpo2();
        return;
    }

    const std::int32_t previous = failedSpo2Counter_;
    failedSpo2Counter_ = previous + 1;
    if (previous >= 30)
        publish(measurement_event::ValueLost{MeasuredSide::Spo2});
}

// No SpO2 without the evidence a heart rate needs: a pulse in the newest
// frames. An estimator that does not look at every frame can tell only while
// the heart rate runs, and says "collecting" when it cannot tell.
bool MeasurementSession::pulseBehindSpo2() const
{
    const processing::HeartrateEstimator& estimator = parts_.heartrateProcessing;
    const processing::PulseCheck check = estimator.pulseCheck();
    if (estimator.checksEveryFrame())
        return check == processing::PulseCheck::Pulse;
    return !runHeartrate || check == processing::PulseCheck::Pulse || check == processing::PulseCheck::Collecting;
}

void MeasurementSession::doneHeartrate()
{
    LUMITRA_DEBUG("Done HR");
    isHeartrateDone_ = true;
    heartrateDoneFrame_ = parts_.camera.counter();
    finalHeartrate_ = medianOfNewest(parts_.traces.heartrateValues(), kDisplayedMedianCount);
    publish(measurement_event::SideFinished{MeasuredSide::Heartrate, finalHeartrate_});
    if (isSpo2Done_ || !measuresSpo2())
        done();
    else if (spo2Unmeasurable_)
        giveUpSpo2(MeasurementEnd::Spo2Unmeasurable);
}

// The light cannot give an SpO2 (red clipped or dark, or no second colour),
// or the SpO2 row's "secondsAfterHeartrate" have passed since the heart rate
// was final: waiting on would lose the heart rate at STOP, so the measurement
// is stored with the heart rate alone.
void MeasurementSession::giveUpSpo2(MeasurementEnd reason)
{
    if (isDone_)
        return; // the heart rate's completion gave up already, earlier in this frame
    LUMITRA_INFO("Storing the heart rate alone: %s", givenUpReason(reason));
    storedEnd_ = reason;
    finalSpo2_ = 0.0f; // not the value of an earlier measurement
    publish(measurement_event::ValueLost{MeasuredSide::Spo2});
    done();
}

void MeasurementSession::doneSpo2()
{
    LUMITRA_DEBUG("Done Spo2");
    isSpo2Done_ = true;
    const auto& values = parts_.traces.spo2Values();
    LUMITRA_DEBUG("spo2 values: %s", describeValues(values).c_str());
    finalSpo2_ = processing::medianOf(values);
    publish(measurement_event::SideFinished{MeasuredSide::Spo2, shownSpo2_.of(finalSpo2_).value_or(finalSpo2_)});
    if (isHeartrateDone_ || !runHeartrate)
        done();
}

void MeasurementSession::done()
{
    LUMITRA_DEBUG("Done Both");
    stopRunning();
    auto event = ended(storedEnd_);
    event.heartrate = runHeartrate ? static_cast<double>(finalHeartrate_) : 0.0;
    if (runSpo2) {
        event.spo2 = static_cast<double>(shownSpo2_.of(finalSpo2_).value_or(0.0f));
        event.spo2Calibrated = shownSpo2_.calibrated() && event.spo2 > 0;
        event.spo2Withheld = shownSpo2_.withheld();
    }
    event.at = parts_.now();
    event.quality = gradeResult();
    if (runHeartrate) {
        SessionDetail detail = detail_.finish(parts_.traces.pulseValues(), parts_.settings.heartrate().windowFrames());
        detail.concerns = event.quality->concerns;
        event.detail = std::make_shared<const SessionDetail>(std::move(detail));
    }
    end(event);
}

// Over the frames that went into the final heart rate: the windows of the
// newest estimates whose median it is. Without a heart rate, over every
// frame measured.
processing::ResultQuality MeasurementSession::gradeResult() const
{
    const std::int32_t last = parts_.camera.counter();
    if (!runHeartrate || acceptedHeartrates_.empty())
        return qualityMeter_.grade(std::nullopt, 0.0, frameSeconds(last) + 0.5 / 15.0);
    const std::size_t used = std::min(kDisplayedMedianCount, acceptedHeartrates_.size());
    const AcceptedValue& oldest = acceptedHeartrates_[acceptedHeartrates_.size() - used];
    const double from = frameSeconds(oldest.frame - oldest.windowFrames + 1) - 0.5 / 15.0;
    const double to = frameSeconds(acceptedHeartrates_.back().frame) + 0.5 / 15.0;
    processing::QualityEvidence evidence = qualityMeter_.evidence(static_cast<double>(finalHeartrate_), from, to);
    int counted = 0, known = 0;
    for (std::size_t i = acceptedBeatsCounted_.size() - used; i < acceptedBeatsCounted_.size(); ++i) {
        if (const auto& beats = acceptedBeatsCounted_[i]) {
            ++known;
            counted += *beats ? 1 : 0;
        }
    }
    if (known > 0)
        evidence.countedShare = static_cast<double>(counted) / known;
    return processing::gradeOf(evidence, qualityMeter_.settings());
}

void MeasurementSession::stop()
{
    parts_.runAfter(kTapDelaySeconds, [this, alive = std::weak_ptr<int>(lifetime_)] {
        if (alive.expired())
            return;
        stopRunning();
        end(ended(MeasurementEnd::Stopped));
    });
}

void MeasurementSession::timeUp()
{
    if (isDone_ || finishWithTheEstimatesThere())
        return;
    stopRunning();
    end(ended(MeasurementEnd::Stopped));
}

// A heart rate that has the estimates its shown median needs is what the
// frames support: it is finished with them (the SpO2 side, if it has no
// value yet, is given up as too late), and its grade says how clear it was.
bool MeasurementSession::finishWithTheEstimatesThere()
{
    if (!runHeartrate || isHeartrateDone_ || parts_.traces.heartrateValues().size() < kDisplayedMedianCount)
        return false;
    LUMITRA_INFO("Finishing the heart rate with the %zu estimates accepted", parts_.traces.heartrateValues().size());
    doneHeartrate();
    if (!isDone_)
        giveUpSpo2(MeasurementEnd::Spo2TooLate);
    return true;
}

void MeasurementSession::stopRunning()
{
    parts_.camera.stopRecording();
    isDone_ = true;
    canBegin_ = false;
}

void MeasurementSession::end(measurement_event::MeasurementEnded event) { publish(event); }

// A recording has no more frames: waiting on would never end, so the
// measurement finishes with what its frames support, or stops and says what
// is missing.
void MeasurementSession::sourceEnded()
{
    if (isDone_ || finishWithTheEstimatesThere())
        return;
    stopRunning();
    auto event = ended(MeasurementEnd::SourceEnded);
    event.missingHeartrate = runHeartrate && !isHeartrateDone_;
    event.missingSpo2 = measuresSpo2() && !isSpo2Done_;
    LUMITRA_INFO("Recording ended before %s was found", event.missingHeartrate && event.missingSpo2 ? "a heart rate or SpO2 value"
                                                        : event.missingHeartrate                  ? "a heart rate"
                                                                                                  : "an SpO2 value");
    end(event);
}

void MeasurementSession::stopForWeakSignal()
{
    stopRunning();
    end(ended(MeasurementEnd::WeakSignal));
}

void MeasurementSession::stopForNoPulse(processing::PulseCheck check)
{
    LUMITRA_INFO("No pulse: %s", processing::pulseCheckName(check));
    stopRunning();
    auto event = ended(MeasurementEnd::NoPulse);
    event.check = check;
    end(event);
}

} // namespace lumitra::measurement
