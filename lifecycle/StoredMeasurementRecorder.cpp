/*
 * Turns a finished measurement into a history record, passes single values to the health store and
 * counts an event for the rating prompt. History problems are known as soon as append returns and
 * are told directly. Health-store failures arrive later on another thread, so they are gathered
 * under a mutex in a shared HealthProblems and told from the main queue. healthProblems() reads
 * the full list from the same place.
 */
#include "lifecycle/StoredMeasurementRecorder.h"

#include "health/HealthStoreWriter.h"
#include "history/HistoryStore.h"
#include "history/UserDefaults.h"
#include "platform/queue/MainQueue.h"
#include "support/RatingPrompt.h"

namespace lumitra::lifecycle {

namespace {

// Poor leaves the switch and shares the final return, so a value outside the enumerators is stored
// as Poor too. The overload for HrvGrade works the same way.
history::ResultGrade storedGrade(processing::QualityGrade grade)
{
    switch (grade) {
    case processing::QualityGrade::Good: return history::ResultGrade::Good;
    case processing::QualityGrade::Fair: return history::ResultGrade::Fair;
    case processing::QualityGrade::Poor: break;
    }
    return history::ResultGrade::Poor;
}

history::ResultGrade storedGrade(processing::HrvGrade grade)
{
    switch (grade) {
    case processing::HrvGrade::Good: return history::ResultGrade::Good;
    case processing::HrvGrade::Fair: return history::ResultGrade::Fair;
    case processing::HrvGrade::Poor: break;
    }
    return history::ResultGrade::Poor;
}

// The record's form of what the measurement handed over.
std::shared_ptr<const history::MeasurementDetail> recordDetail(const measurement::SessionDetail& given)
{
    auto detail = std::make_shared<history::MeasurementDetail>();
    detail->frameRate = given.frameRate;
    detail->pulse = given.pulse;
    detail->pulseSeconds = given.pulseSeconds;
    for (const double beat : given.beats)
        detail->beats.push_back(static_cast<float>(beat));
    for (const auto& rate : given.heartrates)
        detail->heartrates.push_back({static_cast<float>(rate.seconds), rate.bpm});
    detail->sdnn = given.variability.sdnn;
    detail->rmssd = given.variability.rmssd;
    // The interval count and the grade describe the variability values, so they are recorded only
    // when at least one of those exists. With neither, both keep their defaults.
    if (detail->sdnn || detail->rmssd) {
        detail->variabilityIntervals = given.variability.intervals;
        if (given.variability.grade)
            detail->variabilityGrade = storedGrade(*given.variability.grade);
    }
    for (const processing::QualityConcern concern : given.concerns)
        detail->gradeConcerns.emplace_back(processing::qualityConcernName(concern));
    return detail;
}

} // namespace

void StoredMeasurementRecorder::saveHeartrate(double heartrate, double spo2, bool spo2Calibrated,
                                              std::chrono::system_clock::time_point date, const measurement::LabelFlags& labels,
                                              std::optional<processing::QualityGrade> grade, const measurement::SessionDetail* detail)
{
    history::MeasurementRecord record;
    record.heartrate = heartrate;
    record.spo2 = spo2;
    // The mark is kept only beside a real SpO2: with spo2 at 0 the record says not calibrated,
    // whatever the caller passed.
    record.spo2Calibrated = spo2Calibrated && spo2 > 0;
    // The cast drops what is finer than a microsecond and does not round: 1.2345678 s becomes
    // 1.234567 s.
    record.date = std::chrono::time_point_cast<std::chrono::microseconds>(date);
    record.labels = labels;
    if (detail)
        record.detail = recordDetail(*detail);
    if (grade)
        record.grade = storedGrade(*grade);
    // Cleared first, because an empty text after append is what counts as success here and in
    // storeProblem(). Without this, an earlier failure would be told again.
    storeProblem_.clear();
    history::HistoryStore(defaults_).append(record, &storeProblem_);
    if (!storeProblem_.empty() && tell_)
        tell_(RecordProblem::NotInHistory, storeProblem_);
}

void StoredMeasurementRecorder::setLastHeartrate(float heartrate)
{
    history::HistoryStore(defaults_).setLastHeartrate(heartrate);
}
void StoredMeasurementRecorder::setLastSpo2(float spo2) { history::HistoryStore(defaults_).setLastSpo2(spo2); }
void StoredMeasurementRecorder::writeHeartrateToHealth(double heartrate, std::chrono::system_clock::time_point date)
{
    health_.writeHeartrate(heartrate, std::chrono::time_point_cast<std::chrono::microseconds>(date),
                           healthFailure("heart rate"));
}

void StoredMeasurementRecorder::writeSpo2ToHealth(double spo2, std::chrono::system_clock::time_point date)
{
    health_.writeSpo2(spo2, std::chrono::time_point_cast<std::chrono::microseconds>(date), healthFailure("SpO2"));
}

health::HealthStoreWriter::WriteFailure StoredMeasurementRecorder::healthFailure(std::string value)
{
    // Captures copies and the shared problems, never `this`, so a late failure can still be noted
    // after the recorder is gone. The queue is held as a plain pointer and must outlive the
    // writes.
    return [problems = healthProblems_, value = std::move(value), queue = queue_, tell = tell_](const std::string& why) {
        const std::string line = "the " + value + " was not written to the health store: " + why;
        bool postTelling = false;
        {
            std::lock_guard lock(problems->mutex);
            // `lines` keeps every failure for healthProblems(), while `untold` holds only those
            // the next telling will take. Two failures give "first; second" in both.
            problems->lines += (problems->lines.empty() ? "" : "; ") + line;
            problems->untold += (problems->untold.empty() ? "" : "; ") + line;
            // True only for the first failure since the last telling, and never without a teller.
            // The recorder made without a queue has no teller either, so the null queue is not
            // reached.
            postTelling = tell && !problems->tellPosted;
            problems->tellPosted = problems->tellPosted || postTelling;
        }
        if (!postTelling)
            return;
        // The store calls back on its own thread; the telling belongs on the
        // main queue. Failures that come meanwhile join the same one.
        queue->post([problems, tell] {
            std::string details;
            {
                std::lock_guard lock(problems->mutex);
                // Taking the text and resetting tellPosted under one lock means that a failure is
                // either in this telling or posts a new one. None is lost or told twice.
                details = std::move(problems->untold);
                problems->untold.clear();
                problems->tellPosted = false;
            }
            // Called after the lock is released, so the teller may call healthProblems(), which
            // takes the same mutex, without a deadlock.
            tell(RecordProblem::NotInHealthStore, details);
        });
    };
}

std::string StoredMeasurementRecorder::healthProblems() const
{
    // Held while the text is copied for the return, since a failing write may be adding to it on
    // the store's thread.
    std::lock_guard lock(healthProblems_->mutex);
    return healthProblems_->lines;
}
void StoredMeasurementRecorder::recordSignificantEvent() { prompt_.userDidSignificantEvent(true); }

} // namespace lumitra::lifecycle
