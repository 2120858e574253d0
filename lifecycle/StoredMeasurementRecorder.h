#pragma once

#include "health/HealthStoreWriter.h"
#include "measurement/MeasurementRecorder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {
class RatingPrompt;
} // namespace lumitra::support

namespace lumitra::platform::queue {
class MainQueue;
} // namespace lumitra::platform::queue

namespace lumitra::lifecycle {


// What could not be stored, for whoever tells the user.
enum class RecordProblem {
    NotInHistory,     // the record: details say why
    NotInHealthStore, // one or more values: details name each and why, "; " between
};
using RecordProblemTeller = std::function<void(RecordProblem problem, const std::string& details)>;

// Where a finished measurement goes in the application: the history in the
// user defaults, each value to the health store, and one significant event
// for the rating prompt.
class StoredMeasurementRecorder final : public measurement::MeasurementRecorder {
public:
    // Stores in `defaults`, writes the values with `health` and counts the
    // event with `prompt`. The command line reads the problems itself, once,
    // when it is done.
    StoredMeasurementRecorder(history::UserDefaults& defaults, health::HealthStoreWriter& health, support::RatingPrompt& prompt)
        : defaults_(defaults), health_(health), prompt_(prompt)
    {
    }
    // The app is also told of each problem as it comes, on `queue`; health-store
    // failures that come meanwhile are told together.
    StoredMeasurementRecorder(history::UserDefaults& defaults, health::HealthStoreWriter& health, support::RatingPrompt& prompt,
                              platform::queue::MainQueue& queue, RecordProblemTeller tell)
        : defaults_(defaults), health_(health), prompt_(prompt), queue_(&queue), tell_(std::move(tell))
    {
    }

    void saveHeartrate(double heartrate, double spo2, bool spo2Calibrated, std::chrono::system_clock::time_point date,
                       const measurement::LabelFlags& labels, std::optional<processing::QualityGrade> grade,
                       const measurement::SessionDetail* detail) override;
    void setLastHeartrate(float heartrate) override;
    void setLastSpo2(float spo2) override;
    void writeHeartrateToHealth(double heartrate, std::chrono::system_clock::time_point date) override;
    void writeSpo2ToHealth(double spo2, std::chrono::system_clock::time_point date) override;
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
        std::string untold;      // not yet told
        bool tellPosted = false; // a telling is on its way to the main queue
    };
    health::HealthStoreWriter::WriteFailure healthFailure(std::string value);

    history::UserDefaults& defaults_;
    health::HealthStoreWriter& health_;
    support::RatingPrompt& prompt_;
    platform::queue::MainQueue* queue_ = nullptr;
    RecordProblemTeller tell_;
    std::string storeProblem_;
    // Shared with the writes in flight, which may finish after this is gone.
    std::shared_ptr<HealthProblems> healthProblems_ = std::make_shared<HealthProblems>();
};

} // namespace lumitra::lifecycle
