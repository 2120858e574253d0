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

namespace lumitra {
class TuningSettings;
}

namespace lumitra::testing {

// Delayed work kept until the test runs it.
class ManualQueue {
public:
    RunAfter runAfter()
    {
        return [this](double delay, std::function<void()> work) { pending.push_back({delay, std::move(work)}); };
    }
    // Runs everything pending, including work scheduled meanwhile.
    void runAll()
    {
        while (!pending.empty()) {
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

class FakeCamera final : public MeasurementCamera {
public:
    bool startRecording() override
    {
        ++starts;
        counterValue = 0;
        recording = startSucceeds;
        return startSucceeds;
    }
    CameraStartProblem startProblem() const override
    {
        return startSucceeds ? CameraStartProblem::None : CameraStartProblem::CannotOpen;
    }
    void stopRecording() override
    {
        ++stops;
        recording = false;
        torchOn = false;
    }
    int counter() const override { return counterValue; }
    void setCounter(int value) override { counterValue = value; }
    bool isTorchOff() override { return !torchOn; }
    void switchTorchAndFlashOn() override
    {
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
    MeasurementObserver observer()
    {
        return [this](const MeasurementEvent& event) {
            if (std::holds_alternative<measurement_event::FrameMeasured>(event)) {
                ++framesMeasured;
                return;
            }
            if (const auto* accepted = std::get_if<measurement_event::EstimateAccepted>(&event))
                (accepted->side == MeasuredSide::Heartrate ? heartrateProgress : spo2Progress) = accepted->progress;
            if (const auto* refused = std::get_if<measurement_event::StartRefused>(&event))
                refusedProblem = refused->problem;
            events.push_back(describe(event));
        };
    }
    static std::string describe(const MeasurementEvent& event);

    size_t count(const std::string& event) const;
    const std::string& last() const;

    std::vector<std::string> events;
    int framesMeasured = 0;
    double heartrateProgress = 0, spo2Progress = 0; // the newest accepted estimate's
    std::string refusedProblem;
};

class FakeRecorder final : public MeasurementRecorder {
public:
    struct Record {
        double heartrate, spo2;
        LabelFlags labels;
        std::optional<QualityGrade> grade;
        std::optional<SessionDetail> detail;
        std::chrono::system_clock::time_point date;
    };
    void saveHeartrate(double heartrate, double spo2, std::chrono::system_clock::time_point date,
                       const LabelFlags& labels, std::optional<QualityGrade> grade, const SessionDetail* detail) override
    {
        records.push_back({heartrate, spo2, labels, grade, detail ? std::optional(*detail) : std::nullopt, date});
    }
    void setLastHeartrate(float value) override { lastHeartrate.push_back(value); }
    void setLastSpo2(float value) override { lastSpo2.push_back(value); }
    void writeHeartrateToHealth(double value, std::chrono::system_clock::time_point date) override
    {
        healthHeartrates.push_back(value);
        healthWrites.push_back({MeasuredSide::Heartrate, value, date});
    }
    void writeSpo2ToHealth(double value, std::chrono::system_clock::time_point date) override
    {
        healthSpo2.push_back(value);
        healthWrites.push_back({MeasuredSide::Spo2, value, date});
    }
    void recordSignificantEvent() override { ++significantEvents; }

    std::vector<Record> records;
    std::vector<float> lastHeartrate, lastSpo2;
    std::vector<double> healthHeartrates, healthSpo2;
    struct HealthWrite {
        MeasuredSide side;
        double value;
        std::chrono::system_clock::time_point date;
        bool operator==(const HealthWrite&) const = default;
    };
    std::vector<HealthWrite> healthWrites; // both sides, in the order written
    int significantEvents = 0;
};

// Estimators that answer from a script; past its end they repeat the last
// answer. The heart-rate script is (heartrate, diffPercent) pairs.
class ScriptedHeartrateEstimator final : public HeartrateEstimator {
public:
    explicit ScriptedHeartrateEstimator(const TuningSettings& settings);
    void reset() override { ++resets; }
    HeartrateEstimate calculateHeartrate(std::span<const float> pulse) override;
    bool isDone(std::size_t acceptedEstimates) const override;
    PulseCheck pulseCheck() const override { return check; }
    std::size_t framesBeforeFirstEstimate(std::size_t windowFrames) const override
    {
        return firstEstimateFrames > 0 ? firstEstimateFrames : windowFrames;
    }

    std::vector<std::pair<float, float>> script{{70.0f, 90.0f}};
    std::size_t firstEstimateFrames = 0; // 0: the whole window
    // What each estimate finds on the lens, in turn; the last one repeats.
    std::vector<PulseCheck> checks{PulseCheck::Collecting};
    PulseCheck check = PulseCheck::Collecting;
    size_t calls = 0;
    std::vector<int> callFrames;
    int resets = 0;
    std::function<int()> frameOf;

private:
    const TuningSettings& settings_;
};

class ScriptedSpo2Estimator final : public Spo2Estimator {
public:
    explicit ScriptedSpo2Estimator(const TuningSettings& settings);
    void reset() override { ++resets; }
    float calculateSpo2(const ColourTraces& traces, TextSink* label) override;
    bool isDone(std::size_t acceptedValues) const override;
    bool lightCanGiveSpo2() const override { return lightUsable; }

    std::vector<float> script{97.0f};
    bool lightUsable = true;
    size_t calls = 0;
    int resets = 0;

private:
    const TuningSettings& settings_;
};

} // namespace lumitra::testing
