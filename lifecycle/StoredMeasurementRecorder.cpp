#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HKUtils.h"
#include "history/HistoryStore.h"
#include "platform/ui/AlertHelpers.h"
#include "support/RatingPrompt.h"

namespace lumitra {

void StoredMeasurementRecorder::saveHeartrate(double heartrate, double spo2,
                                              std::chrono::system_clock::time_point date, const LabelFlags& labels)
{
    StoreValue::List flags;
    for (bool flag : labels)
        flags.emplace_back(flag);
    storeProblem_.clear();
    Utils::saveHeartrate(heartrate, spo2, std::chrono::time_point_cast<std::chrono::microseconds>(date), flags,
                         &storeProblem_);
    if (!storeProblem_.empty() && alertOnFailure_)
        Utils::showOkAlert("The measurement could not be saved in your history: " + storeProblem_, "Not saved");
}

void StoredMeasurementRecorder::setLastHeartrate(float heartrate) { Utils::setLastHeartrate(heartrate); }
void StoredMeasurementRecorder::setLastSpo2(float spo2) { Utils::setLastSpo2(spo2); }
void StoredMeasurementRecorder::writeHeartrateToHealth(double heartrate) { HKUtils().writeHeartrateWithValue(heartrate); }
void StoredMeasurementRecorder::writeSpo2ToHealth(double spo2) { HKUtils().writeSpo2WithValue(spo2); }
void StoredMeasurementRecorder::recordSignificantEvent() { RatingPrompt::shared().userDidSignificantEvent(true); }

} // namespace lumitra
