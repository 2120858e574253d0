/*
 * Drives one camera's calibration as a state machine around a MeasurementSession that it owns.
 * start() resets the values and runs the session, whose events arrive in onEvent and move the step
 * to Reading or Failed. enterReading then hands the kept camera estimate and the typed reading to
 * calibrateSpo2. settle() derives the resting step from the store, and changed() tells the screen
 * after each move.
 */
#include "lifecycle/Spo2CalibrationFlow.h"

#include "capture/MeasurementCamera.h"
#include "history/UserDefaults.h"
#include "measurement/MeasurementSession.h"
#include "measurement/MeasurementTraces.h"
#include "processing/SelectedEstimators.h"
#include "tuning/TuningSettings.h"

#include <algorithm>

namespace lumitra::lifecycle {

// The initialisers read parts_ after `parts` has been moved into it, which works because parts_ is
// declared before the members built from it. The session holds references to the traces, the
// estimators and the camera, so it is declared after the flow's own ones and destroyed before
// them.
Spo2CalibrationFlow::Spo2CalibrationFlow(Parts parts)
    : parts_(std::move(parts)), traces_(std::make_unique<measurement::MeasurementTraces>(parts_.settings)),
      heartrateProcessing_(processing::makeHeartrateEstimator(parts_.settings.heartrate())),
      spo2Processing_(processing::makeSpo2Estimator(parts_.settings.spo2(), parts_.deviceRow))
{
    // No calibration is asked for: the measurement gives the camera's own
    // values, which a calibration is fitted to.
    measurement::MeasurementSession::Parts session{parts_.settings, *traces_, *heartrateProcessing_, *spo2Processing_,
                                                   parts_.camera, parts_.runAfter, [] { return true; }};
    session.shownSpo2 = [] { return processing::ShownSpo2::estimates(); };
    session_ = std::make_unique<measurement::MeasurementSession>(std::move(session));
    session_->addObserver([this](const measurement::MeasurementEvent& event) { onEvent(event); });
    settle();
}

Spo2CalibrationFlow::~Spo2CalibrationFlow()
{
    if (session_ && !session_->isDone())
        session_->stopRunning();
}

capture::FrameLevelsSink& Spo2CalibrationFlow::levelsSink() { return *session_; }

// The mean of both sides, each from 0 to 1: heart rate finished at 1.0 and SpO2 at 0.5 give 0.75.
double Spo2CalibrationFlow::progress() const { return (heartrateProgress_ + spo2Progress_) / 2.0; }

void Spo2CalibrationFlow::settle()
{
    // Without a source there is no key to look up or store under, so the flow stays Unavailable
    // and start() and cancel() do nothing.
    if (!parts_.source) {
        step_ = Step::Unavailable;
        return;
    }
    stored_ = history::Spo2CalibrationStore(parts_.defaults).find(*parts_.source);
    step_ = stored_ ? Step::Calibrated : Step::Ready;
}

void Spo2CalibrationFlow::changed()
{
    if (changed_)
        changed_();
}

void Spo2CalibrationFlow::start()
{
    if (step_ == Step::Unavailable || step_ == Step::Measuring)
        return;
    step_ = Step::Measuring;
    countdownLeft_ = 0;
    heartrateProgress_ = spo2Progress_ = 0.0;
    check_ = processing::PulseCheck::Collecting;
    heartrate_.reset();
    cameraSpo2_.reset();
    changed();
    // Comes last, because onEvent drops events unless the step is already Measuring, and the
    // resets above would wipe out anything an early event had set.
    session_->start();
}

void Spo2CalibrationFlow::cancel()
{
    if (step_ == Step::Unavailable)
        return;
    if (step_ == Step::Measuring && !session_->isDone())
        session_->stopRunning();
    // Comes after the stop: if stopping raises an end event at once, onEvent sets Failed, and this
    // replaces it with the step the store calls for.
    settle();
    changed();
}

void Spo2CalibrationFlow::onEvent(const measurement::MeasurementEvent& event)
{
    using namespace measurement::measurement_event;
    // Events that come after the flow has left the measurement must not overwrite the settled step
    // or the kept values.
    if (step_ != Step::Measuring)
        return;
    std::visit(measurement::EventHandlers{
                   [this](const StartRefused&) {
                       failedEnd_ = measurement::MeasurementEnd::CameraFailed;
                       step_ = Step::Failed;
                   },
                   [this](const CountdownStarted& countdown) {
                       // The countdown is the flow's to show, and to end.
                       const int seconds = static_cast<int>(countdown.seconds + 0.5);
                       // Rounded to the nearest whole second by the added 0.5: 2.6 becomes 3, and
                       // 2.4 becomes 2.
                       countdownLeft_ = seconds;
                       // All the steps are scheduled at once, each with its own delay. For 3
                       // seconds they run after 1, 2 and 3 and leave 2, 1 and 0; the one that
                       // reaches 0 starts the measuring through countdownFinished().
                       for (int passed = 1; passed <= seconds; ++passed)
                           parts_.runAfter(passed, [this, passed, seconds, alive = std::weak_ptr<int>(lifetime_)] {
                               // `alive` is tested first because the flow may have been destroyed
                               // before the delay ran out, and the other two tests read its
                               // members.
                               if (alive.expired() || step_ != Step::Measuring || countdownLeft_ == 0)
                                   return;
                               countdownLeft_ = seconds - passed;
                               if (countdownLeft_ == 0)
                                   session_->countdownFinished();
                               changed();
                           });
                   },
                   [this](const EstimateAccepted& accepted) {
                       (accepted.side == measurement::MeasuredSide::Heartrate ? heartrateProgress_ : spo2Progress_) =
                           std::min(1.0, accepted.progress);
                   },
                   [this](const SignalAdvice& advice) { check_ = advice.check; },
                   [this](const MeasurementEnded& ended) {
                       // Reading needs an end that counts as stored, a finished SpO2 side and a
                       // value above 0. The heart rate is optional: without it the step is still
                       // Reading and heartrate_ stays empty.
                       if (measurement::isStored(ended.reason) && session_->isSpo2Done() && session_->finalSpo2() > 0.0f) {
                           heartrate_ = session_->isHeartrateDone() ? std::optional(session_->finalHeartrate()) : std::nullopt;
                           cameraSpo2_ = session_->finalSpo2(); // the estimate itself: nothing is shown through a calibration
                           step_ = Step::Reading;
                       } else {
                           failedEnd_ = ended.reason;
                           // Only a NoPulse end brings its own finger check; for other ends check_
                           // keeps the last advice.
                           if (ended.reason == measurement::MeasurementEnd::NoPulse)
                               check_ = ended.check;
                           step_ = Step::Failed;
                       }
                   },
                   [](const auto&) {},
               },
               event);
    changed();
}

std::optional<CalibrationFailure> Spo2CalibrationFlow::enterReading(double reading, std::string& problem)
{
    if (step_ != Step::Reading || !parts_.source)
        return CalibrationFailure::NoCameraSpo2;
    const CalibrationOutcome outcome = calibrateSpo2(parts_.defaults, *parts_.source, reading, cameraSpo2_, parts_.now());
    // On a failure the step stays Reading and cameraSpo2_ is kept, so another reading can be
    // entered without measuring again.
    if (outcome.failure) {
        problem = outcome.problem;
        return outcome.failure;
    }
    stored_ = outcome.stored;
    step_ = Step::Calibrated;
    changed();
    return std::nullopt;
}

bool Spo2CalibrationFlow::remove(std::string& problem)
{
    // Refused while measuring, because settle() below would change the step and onEvent would then
    // ignore the rest of the measurement.
    if (!parts_.source || step_ == Step::Measuring)
        return false;
    bool removed = false;
    if (!history::Spo2CalibrationStore(parts_.defaults).remove(*parts_.source, removed, problem))
        return false;
    // Reads the store again, which gives Ready once the calibration is gone. A measured value
    // still waiting for its reading is left behind with the Reading step.
    settle();
    changed();
    return true;
}

} // namespace lumitra::lifecycle
