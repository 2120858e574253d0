#pragma once

#include "health/HealthStoreWriter.h"
#include "measurement/MeasurementRecorder.h"

#include <memory>
#include <mutex>
#include <string>

namespace lumitra {

// Where a finished measurement goes in the application: the history in the
// user defaults, a new health-store writer for each value, and one
// significant event for the rating prompt.
class StoredMeasurementRecorder final : public MeasurementRecorder {
public:
    // With `alertOnFailure`, a record that cannot be stored is also said in
    // an alert (the app); the command line says it itself, once.
    explicit StoredMeasurementRecorder(bool alertOnFailure = false) : alertOnFailure_(alertOnFailure) {}

    void saveHeartrate(double heartrate, double spo2, std::chrono::system_clock::time_point date,
                       const LabelFlags& labels) override;
    void setLastHeartrate(float heartrate) override;
    void setLastSpo2(float spo2) override;
    void writeHeartrateToHealth(double heartrate) override;
    void writeSpo2ToHealth(double spo2) override;
    void recordSignificantEvent() override;

    // Why the last record could not be stored in the history; empty when it was.
    const std::string& storeProblem() const { return storeProblem_; }
    // Why values could not be written to the health store since this
    // recorder was made, "; " between; empty when every write succeeded. The writes finish on
    // the store's own thread: read this once the store has finished them.
    std::string healthProblems() const;

private:
    struct HealthProblems {
        std::mutex mutex;
        std::string lines;
        std::string unsaid;       // not yet in an alert
        bool alertPosted = false; // an alert is on its way to the main queue
    };
    HealthStoreWriter::WriteFailure healthFailure(std::string value);

    bool alertOnFailure_;
    std::string storeProblem_;
    // Shared with the writes in flight, which may finish after this is gone.
    std::shared_ptr<HealthProblems> healthProblems_ = std::make_shared<HealthProblems>();
};

} // namespace lumitra
