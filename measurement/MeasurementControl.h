#pragma once

#include "capture/VideoDelegate.h"
#include "measurement/MeasurementEvents.h"
#include "measurement/MeasurementServices.h"
#include "processing/PulseCheck.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumitra {

class AlertPresenter;
class ChartFourierView;
class Data;
class HeartrateEstimator;
class MeasurementDisplay;
class Spo2Estimator;
class TuningSettings;
struct PopupRequest;

// The error pop-up for tuning settings that cannot be used: it names each
// file's problem and says that measurements cannot start.
PopupRequest unusableSettingsPopup(const std::string& problem);

// Runs one measurement at a time: the countdown, the per-frame step, the
// estimators on the selected frames, acceptance, progress, the weak-signal
// stop and the completion that stores the record. Everything runs on the
// main queue; nothing here locks.
class MeasurementControl final : public VideoDelegate {
public:
    struct Parts {
        const TuningSettings& settings;
        Data& data;
        HeartrateEstimator& heartrateProcessing;
        Spo2Estimator& spo2Processing;
        MeasurementCamera& camera;
        MeasurementDisplay& display;
        ChartFourierView& trace;
        MeasurementRecorder& recorder;
        AlertPresenter& alerts;
        RunAfter runAfter;
        std::function<bool()> isCameraAllowed;
        std::function<void()> showFaq;
        std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    };

    explicit MeasurementControl(Parts parts);

    // Told of every event, in the order added.
    void addObserver(MeasurementObserver observer);

    void beginButtonPush();
    void stopButtonPush();
    void updateMeasurementsWithRed(float red, float green, float blue, float hr) override;
    void videoEnded() override;
    void stopRunning();

    void manageHeartrate();
    void manageSpo2();
    void doneHeartrate();
    void doneSpo2();
    void giveUpSpo2(const char* reason);
    void done();
    void showLogSigAlert();
    void showNoPulseAlert(PulseCheck check);
    void startTorch();

    bool runHeartrate = true;
    bool runSpo2 = true;

    bool isDone() const { return isDone_; }
    bool canBegin() const { return canBegin_; }
    bool isHeartrateDone() const { return isHeartrateDone_; }
    bool isSpo2Done() const { return isSpo2Done_; }
    float finalHeartrate() const { return finalHeartrate_; }
    float finalSpo2() const { return finalSpo2_; }
    // No SpO2 value accepted and the newest window's light could not give one.
    bool spo2Unmeasurable() const { return spo2Unmeasurable_; }
    std::int32_t failedHeartratesCounter() const { return failedHeartratesCounter_; }
    std::int32_t failedSpo2Counter() const { return failedSpo2Counter_; }
    std::size_t framesWhereLowSig() const { return framesWhereLowSig_; }

    // Told of every accepted value, with the frame counter at acceptance;
    // the command line's report and the evaluation build on it.
    std::function<void(int frame, float heartrate, float diffPercent)> onHeartrateAccepted;
    std::function<void(int frame, float spo2)> onSpo2Accepted;
    // Told of every estimate made, accepted or not.
    std::function<void(float heartrate, bool accepted)> onHeartrateEstimated;
    std::function<void(float spo2, bool accepted)> onSpo2Estimated;

    static constexpr double kTapDelaySeconds = 0.02;
    static constexpr std::int32_t kCountDownSeconds = 2;
    static constexpr float kSpo2AcceptanceThreshold = 93.0f; // unless the SpO2 row sets "acceptanceThreshold" 
    static constexpr std::size_t kDisplayedMedianCount = 11;
    static constexpr std::size_t kLowSignalStopCount = 60;
    static constexpr const char* kSpo2UnmeasurableAdvice = "SpO2 cannot be measured with this light; heart rate saved";
    static constexpr const char* kSpo2TooLateAdvice = "SpO2 could not be measured in time; heart rate saved";

private:
    void startAfterTap();
    void countdownEnded();
    void notePulseCheck(PulseCheck check, std::int32_t counter);
    void publish(const MeasurementEvent& event);
    static measurement_event::MeasurementEnded ended(MeasurementEnd reason);

    Parts parts_;
    std::vector<MeasurementObserver> observers_;
    bool isDone_ = false;
    bool canBegin_ = false;
    bool isHeartrateDone_ = false;
    bool isSpo2Done_ = false;
    bool spo2Unmeasurable_ = false;
    const char* spo2GivenUpReason_ = nullptr; // why the measurement was stored without SpO2
    std::int32_t heartrateDoneFrame_ = -1;
    float finalSpo2_ = 0.0f;
    float finalHeartrate_ = 0.0f;
    std::int32_t failedHeartratesCounter_ = 0;
    std::int32_t failedSpo2Counter_ = 0;
    std::int32_t countDown_ = kCountDownSeconds;
    std::size_t framesWhereLowSig_ = 0;
    PulseCheck pulseCheck_ = PulseCheck::Collecting;
    // The delayed taps and the countdown's end may come after the control
    // is gone (a screen closed meanwhile); they check this first.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::int32_t lastPulseFrame_ = -1; // frame of the newest estimate that found a pulse
};

} // namespace lumitra
