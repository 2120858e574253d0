#pragma once

#include "capture/FrameLevelsSink.h"
#include "measurement/MeasurementEvents.h"
#include "measurement/MeasurementReport.h"
#include "measurement/MeasurementServices.h"
#include "measurement/SessionDetailCollector.h"
#include "processing/PulseCheck.h"
#include "processing/QualityMeter.h"
#include "processing/ShownSpo2.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumitra::processing {
class HeartrateEstimator;
class Spo2Estimator;
} // namespace lumitra::processing

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::platform::foundation {
class TextSink;
} // namespace lumitra::platform::foundation

namespace lumitra::measurement {

class MeasurementTraces;

// One measurement at a time, as a state machine: START, the countdown, the
// per-frame step, the estimators on the selected frames, acceptance,
// progress, the weak-signal and no-pulse stops, and the end. What happens
// is told to the observers as events; what they show or store is theirs.
// Everything runs on the main queue; nothing here locks.
class MeasurementSession final : public capture::FrameLevelsSink {
public:
    struct Parts {
        const tuning::TuningSettings& settings;
        MeasurementTraces& traces;
        processing::HeartrateEstimator& heartrateProcessing;
        processing::Spo2Estimator& spo2Processing;
        capture::MeasurementCamera& camera;
        RunAfter runAfter;
        std::function<bool()> isCameraAllowed;
        std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
        platform::foundation::TextSink* diagnostics = nullptr; // the SpO2 estimator's diagnostic line
        // Asked at each START: which SpO2 the measurement shows, with the
        // calibration of the camera about to measure. Missing: the SpO2
        // row's rule without a calibration.
        std::function<processing::ShownSpo2()> shownSpo2 = nullptr;
    };

    explicit MeasurementSession(Parts parts);

    // Told of every event, in the order added.
    void addObserver(MeasurementObserver observer);

    // START and STOP, each after the tap delay.
    void start();
    void stop();
    // The time allowed is over (a time limit, not the user's STOP): a heart
    // rate with estimates enough for the median it shows finishes with them,
    // graded, as when a recording runs out; otherwise it ends as STOP does.
    void timeUp();
    // Whoever shows the countdown ends it; frames are measured from then on.
    void countdownFinished();
    void takeLevels(const capture::FrameLevels& levels) override;
    void frameTimed(double seconds, const capture::FrameLevels& levels, bool delivered) override;
    void sourceEnded() override;
    // Camera off and nothing measured any more, without an event: the
    // screen went away.
    void stopRunning();

    bool runHeartrate = true;
    bool runSpo2 = true; // selected; measured unless the measurement's SpO2 is withheld

    bool isDone() const { return isDone_; }
    bool isHeartrateDone() const { return isHeartrateDone_; }
    bool isSpo2Done() const { return isSpo2Done_; }
    float finalHeartrate() const { return finalHeartrate_; }
    float finalSpo2() const { return finalSpo2_; }
    // No SpO2 value accepted and the newest window's light could not give one.
    bool spo2Unmeasurable() const { return spo2Unmeasurable_; }
    std::int32_t failedSpo2Counter() const { return failedSpo2Counter_; }
    std::size_t framesWhereLowSignal() const { return framesWhereLowSignal_; }

    static constexpr double kTapDelaySeconds = 0.02;
    static constexpr std::int32_t kCountDownSeconds = 2;
    static constexpr float kSpo2AcceptanceThreshold = 93.0f; // unless the SpO2 row sets "acceptanceThreshold"
    static constexpr std::size_t kDisplayedMedianCount = 11;
    static constexpr std::size_t kLowSignalStopCount = 60;

private:
    void startAfterTap();
    void manageHeartrate();
    void manageSpo2();
    void doneHeartrate();
    bool finishWithTheEstimatesThere();
    void doneSpo2();
    void giveUpSpo2(MeasurementEnd reason);
    void done();
    void stopForWeakSignal();
    void stopForNoPulse(processing::PulseCheck check);
    void startTorch();
    void notePulseCheck(processing::PulseCheck check, std::int32_t counter);
    bool pulseBehindSpo2() const;
    bool measuresSpo2() const { return runSpo2 && !shownSpo2_.withheld(); }
    void publish(const MeasurementEvent& event);
    void end(measurement_event::MeasurementEnded event);
    processing::ResultQuality gradeResult() const;

    Parts parts_;
    std::vector<MeasurementObserver> observers_;
    processing::ShownSpo2 shownSpo2_ = processing::ShownSpo2::estimates(); // the current measurement's, from START
    bool isDone_ = false;
    bool canBegin_ = false;
    bool isHeartrateDone_ = false;
    bool isSpo2Done_ = false;
    bool spo2Unmeasurable_ = false;
    MeasurementEnd storedEnd_ = MeasurementEnd::Finished; // or why SpO2 was given up
    std::int32_t heartrateDoneFrame_ = -1;
    float finalSpo2_ = 0.0f;
    float finalHeartrate_ = 0.0f;
    std::int32_t failedHeartratesCounter_ = 0;
    std::int32_t failedSpo2Counter_ = 0;
    std::size_t framesWhereLowSignal_ = 0;
    processing::PulseCheck pulseCheck_ = processing::PulseCheck::Collecting;
    // The delayed taps may come after the session is gone (a screen closed
    // meanwhile); they check this first.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::int32_t lastPulseFrame_ = -1; // frame of the newest estimate that found a pulse
    processing::QualityMeter qualityMeter_;         // every measured frame, at its frame counter's time
    std::vector<AcceptedValue> acceptedHeartrates_; // with the frames each read
    std::vector<std::optional<bool>> acceptedBeatsCounted_; // beside each accepted estimate
    SessionDetailCollector detail_;
};

} // namespace lumitra::measurement
