#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HealthStoreWriter.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/queue/MainQueue.h"
#include "platform/ui/AlertHelpers.h"
#include "support/RatingPrompt.h"

#include <cctype>

namespace lumitra {

void StoredMeasurementRecorder::saveHeartrate(double heartrate, double spo2,
                                              std::chrono::system_clock::time_point date, const LabelFlags& labels)
{
    MeasurementRecord record;
    record.heartrate = heartrate;
    record.spo2 = spo2;
    record.date = std::chrono::time_point_cast<std::chrono::microseconds>(date);
    record.labels = labels;
    storeProblem_.clear();
    HistoryStore(UserDefaults::standardUserDefaults()).append(record, &storeProblem_);
    if (!storeProblem_.empty() && alertOnFailure_)
        showOkAlert("The measurement could not be saved in your history: " + storeProblem_, "Not saved");
}

void StoredMeasurementRecorder::setLastHeartrate(float heartrate)
{
    HistoryStore(UserDefaults::standardUserDefaults()).setLastHeartrate(heartrate);
}
void StoredMeasurementRecorder::setLastSpo2(float spo2) { HistoryStore(UserDefaults::standardUserDefaults()).setLastSpo2(spo2); }
void StoredMeasurementRecorder::writeHeartrateToHealth(double heartrate)
{
    HealthStoreWriter().writeHeartrate(heartrate, healthFailure("heart rate"));
}

void StoredMeasurementRecorder::writeSpo2ToHealth(double spo2)
{
    HealthStoreWriter().writeSpo2(spo2, healthFailure("SpO2"));
}

HealthStoreWriter::WriteFailure StoredMeasurementRecorder::healthFailure(std::string value)
{
    return [problems = healthProblems_, value = std::move(value), alert = alertOnFailure_](const std::string& why) {
        const std::string line = "the " + value + " was not written to the health store: " + why;
        bool postAlert = false;
        {
            std::lock_guard lock(problems->mutex);
            problems->lines += (problems->lines.empty() ? "" : "; ") + line;
            problems->unsaid += (problems->unsaid.empty() ? "" : "; ") + line;
            postAlert = alert && !problems->alertPosted;
            problems->alertPosted = problems->alertPosted || postAlert;
        }
        if (!postAlert)
            return;
        // The store calls back on its own thread; alerts belong on the main
        // queue. Failures that come meanwhile join the same alert.
        MainQueue::main().post([problems] {
            std::string text;
            {
                std::lock_guard lock(problems->mutex);
                text = std::move(problems->unsaid) + ".";
                problems->unsaid.clear();
                problems->alertPosted = false;
            }
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            showOkAlert(text, "Not saved in the health store");
        });
    };
}

std::string StoredMeasurementRecorder::healthProblems() const
{
    std::lock_guard lock(healthProblems_->mutex);
    return healthProblems_->lines;
}
void StoredMeasurementRecorder::recordSignificantEvent() { RatingPrompt::shared().userDidSignificantEvent(true); }

} // namespace lumitra
