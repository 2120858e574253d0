/*
 * Stands in for the surroundings of a measurement, so that a test controls its timing, camera and
 * estimates and can inspect what comes out. Delayed work waits in a queue until the test runs it,
 * the camera keeps plain state and counts calls, and the estimators answer from scripts. Results
 * arrive in two places: the event log receives what the measurement announces, and the recorder
 * receives what it saves. The queue and the log hand out callbacks that point back to them, so
 * both must stay in place for as long as those callbacks can be called.
 */
#pragma once

#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementServices.h"
#include "measurement/MeasurementEvents.h"
#include "platform/foundation/TextSink.h"
#include "processing/Estimators.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::testing {

// Delayed work kept until the test runs it.
class ManualQueue {
public:
    measurement::RunAfter runAfter()
    {
        // The delay is stored for tests to read but does not affect the order of running.
        return [this](double delay, std::function<void()> work) { pending.push_back({delay, std::move(work)}); };
    }
    // Runs everything pending, including work scheduled meanwhile.
    void runAll()
    {
        // Runs in the order of scheduling: a 5 s task queued before a 1 s task goes first. Work
        // that always schedules itself again would keep this loop from ending.
        while (!pending.empty()) {
            // Taken off the queue before it runs, so the work does not find itself in pending, and
            // whatever it schedules goes behind the tasks already waiting.
            auto next = std::move(pending.front());
            pending.pop_front();
            next.work();
        }
    }
    struct Task {
        double delay;
        std::function<void()> work;
    };
    std::deque<Task> pending;
};

class FakeCamera final : public capture::MeasurementCamera {
public:
    bool startRecording() override
    {
        // Failed starts are counted too, and the frame counter returns to 0 either way. The torch
        // is left as it was.
        ++starts;
        counterValue = 0;
        recording = startSucceeds;
        return startSucceeds;
    }
    capture::CameraStartProblem startProblem() const override
    {
        // Follows the switch alone, so it reports CannotOpen even before a start has been tried.
        return startSucceeds ? capture::CameraStartProblem::None : capture::CameraStartProblem::CannotOpen;
    }
    void stopRecording() override
    {
        // Stopping also turns the torch off but keeps the counter, so a test can still read the
        // last value.
        ++stops;
        recording = false;
        torchOn = false;
    }
    int counter() const override { return counterValue; }
    void setCounter(int value) override { counterValue = value; }
    bool isTorchOff() override { return !torchOn; }
    void switchTorchAndFlashOn() override
    {
        // Counts every call, including those made while the torch is already on.
        ++torchSwitches;
        torchOn = true;
    }

    bool startSucceeds = true;
    bool recording = false;
    bool torchOn = false;
    int counterValue = 0;
    int starts = 0, stops = 0, torchSwitches = 0;
};

// Every event a measurement emits, as a short text ("accepted hr 70 @35",
// "ended finished hr 69 spo2 97"); measured frames are only counted.
class EventLog {
public:
    measurement::MeasurementObserver observer()
    {
        return [this](const measurement::MeasurementEvent& event) {
            // Frames are left out of the list, so last() gives the newest event that is not a
            // frame.
            if (std::holds_alternative<measurement::measurement_event::FrameMeasured>(event)) {
                ++framesMeasured;
                return;
            }
            // The conditional picks which member to assign. Progress is kept separately because
            // the event's text does not include it.
            if (const auto* accepted = std::get_if<measurement::measurement_event::EstimateAccepted>(&event))
                (accepted->side == measurement::MeasuredSide::Heartrate ? heartrateProgress : spo2Progress) = accepted->progress;
            // The text names only the refusal's reason, so the detailed problem is kept here.
            if (const auto* refused = std::get_if<measurement::measurement_event::StartRefused>(&event))
                refusedProblem = refused->problem;
            events.push_back(describe(event));
        };
    }
    static std::string describe(const measurement::MeasurementEvent& event);

    size_t count(const std::string& event) const;
    const std::string& last() const;

    std::vector<std::string> events;
    int framesMeasured = 0;
    double heartrateProgress = 0, spo2Progress = 0; // the newest accepted estimate's
    std::string refusedProblem;
};

class FakeRecorder final : public measurement::MeasurementRecorder {
public:
    struct Record {
        double heartrate, spo2;
        measurement::LabelFlags labels;
        std::optional<processing::QualityGrade> grade;
        std::optional<measurement::SessionDetail> detail;
        std::chrono::system_clock::time_point date;
        bool spo2Calibrated = false;
    };
    // The detail may be null, which is stored as an empty optional; otherwise it is copied, so the
    // record does not depend on the caller's object.
    void saveHeartrate(double heartrate, double spo2, bool spo2Calibrated, std::chrono::system_clock::time_point date,
                       const measurement::LabelFlags& labels, std::optional<processing::QualityGrade> grade, const measurement::SessionDetail* detail) override
    {
        // The values follow the field order of Record, not the parameter order: spo2Calibrated
        // comes last here.
        records.push_back({heartrate, spo2, labels, grade, detail ? std::optional(*detail) : std::nullopt, date, spo2Calibrated});
    }
    void setLastHeartrate(float value) override { lastHeartrate.push_back(value); }
    void setLastSpo2(float value) override { lastSpo2.push_back(value); }
    void writeHeartrateToHealth(double value, std::chrono::system_clock::time_point date) override
    {
        healthHeartrates.push_back(value);
        // Each write goes into the list for its side and into the common one, which alone keeps
        // the date and the order between the sides.
        healthWrites.push_back({measurement::MeasuredSide::Heartrate, value, date});
    }
    void writeSpo2ToHealth(double value, std::chrono::system_clock::time_point date) override
    {
        healthSpo2.push_back(value);
        healthWrites.push_back({measurement::MeasuredSide::Spo2, value, date});
    }
    void recordSignificantEvent() override { ++significantEvents; }

    std::vector<Record> records;
    std::vector<float> lastHeartrate, lastSpo2;
    std::vector<double> healthHeartrates, healthSpo2;
    struct HealthWrite {
        measurement::MeasuredSide side;
        double value;
        std::chrono::system_clock::time_point date;
        // Lets a test compare the whole list with an expected one; the dates must match as well.
        bool operator==(const HealthWrite&) const = default;
    };
    std::vector<HealthWrite> healthWrites; // both sides, in the order written
    int significantEvents = 0;
};

// Estimators that answer from a script; past its end they repeat the last
// answer. The heart-rate script is (heartrate, diffPercent) pairs.
class ScriptedHeartrateEstimator final : public processing::HeartrateEstimator {
public:
    // Keeps a reference to the settings, which must outlive the estimator; later changes to them
    // affect isDone().
    explicit ScriptedHeartrateEstimator(const tuning::TuningSettings& settings);
    // Only counted: the script is not rewound, so after two calls and a reset the next answer is
    // still the third entry.
    void reset() override { ++resets; }
    processing::HeartrateEstimate calculateHeartrate(std::span<const float> pulse) override;
    bool isDone(std::size_t acceptedEstimates) const override;
    processing::PulseCheck pulseCheck() const override { return check; }
    std::size_t framesBeforeFirstEstimate(std::size_t windowFrames) const override
    {
        return firstEstimateFrames > 0 ? firstEstimateFrames : windowFrames;
    }

    std::vector<std::pair<float, float>> script{{70.0f, 90.0f}};
    // Left empty, the estimates do not say whether beats were counted.
    std::optional<bool> beatsCounted; // given with every estimate
    std::size_t firstEstimateFrames = 0; // 0: the whole window
    // What each estimate finds on the lens, in turn; the last one repeats.
    std::vector<processing::PulseCheck> checks{processing::PulseCheck::Collecting};
    processing::PulseCheck check = processing::PulseCheck::Collecting;
    size_t calls = 0;
    std::vector<int> callFrames;
    int resets = 0;
    // If set, it is asked for the frame number at each estimate, and the answers collect in
    // callFrames; if empty, that list stays empty.
    std::function<int()> frameOf;

private:
    const tuning::TuningSettings& settings_;
};

// Works like the scripted heart-rate estimator, with a single value per call; lightUsable is what
// it answers about the light, whatever the traces hold.
class ScriptedSpo2Estimator final : public processing::Spo2Estimator {
public:
    explicit ScriptedSpo2Estimator(const tuning::TuningSettings& settings);
    void reset() override { ++resets; }
    float calculateSpo2(const processing::ColourTraces& traces, platform::foundation::TextSink* label) override;
    bool isDone(std::size_t acceptedValues) const override;
    bool lightCanGiveSpo2() const override { return lightUsable; }

    std::vector<float> script{97.0f};
    bool lightUsable = true;
    size_t calls = 0;
    int resets = 0;

private:
    const tuning::TuningSettings& settings_;
};

} // namespace lumitra::testing
