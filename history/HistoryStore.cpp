/*
 * Keeps the measurement history as one list of encoded records in the user defaults, with the last
 * values under keys of their own. Reads walk that list from either end and decode item by item, so
 * one undecodable item need not spoil the rest. Changes to existing items run inside a single
 * batch and find a record by its encoded form, not by a position or an identifier. Callers must
 * therefore pass records as they were stored.
 */
#include "history/HistoryStore.h"

#include "history/DeviceCalendar.h"
#include "history/MeasurementRecordCodec.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/store/StoreValueCodec.h"

#include <algorithm>

namespace lumitra::history {

bool HistoryStore::append(const MeasurementRecord& record, std::string* problem)
{
    // One atomic append: a second process appending at the same time cannot
    // overwrite this record with a list it read before.
    std::string error;
    // The error text may be empty even on refusal, so a general message stands in for it below.
    if (defaults_.addObject(MeasurementRecordCodec::encode(record), HistoryKey::kValues, &error))
        return true;
    if (problem)
        *problem = error.empty() ? "the settings store refused the record" : error;
    return false;
}

std::optional<std::vector<MeasurementRecord>> HistoryStore::records(std::string& problem) const
{
    std::vector<MeasurementRecord> records;
    // The visitor accepts each record, so the walk is not cut short from here.
    if (!visitNewestFirst(
            [&](MeasurementRecord&& record) {
                records.push_back(std::move(record));
                return true;
            },
            problem))
        return std::nullopt;
    // The walk ran from the last item to the first; reversing restores the stored order.
    std::reverse(records.begin(), records.end());
    return records;
}

std::optional<HistoryReading> HistoryStore::reading(std::string& problem) const
{
    problem.clear();
    HistoryReading reading;
    const bool read = defaults_.visitEncodedListFromLast(
        HistoryKey::kValues,
        [&](std::string_view encoded, std::string&) -> std::optional<bool> {
            // Kept apart from the walk's own problem text, so that an undecodable item is counted
            // and not reported as one.
            std::string undecodable;
            if (MeasurementRecordCodec::decode(encoded, undecodable)) {
                ++reading.decoded;
            } else if (++reading.undecodable == 1) {
                // The walk starts at the newest item, so the first failure met is the newest. If
                // three records decode before it, its position is 3 + 1 = 4, counted from 1 at the
                // newest end.
                reading.newestUndecodablePosition = reading.decoded + 1;
                reading.newestUndecodableProblem = undecodable;
            }
            // Counted here rather than left out with a line in the log.
            return true;
        },
        &problem);
    if (!read)
        return std::nullopt;
    return reading;
}

bool HistoryStore::visitNewestFirst(const std::function<bool(MeasurementRecord&&)>& visit, std::string& problem,
                                    std::optional<RecentDays> recent, const std::function<void()>& passedOver) const
{
    problem.clear();
    // A record within the last `days` calendar days starts its day less than
    // `days` days ago; two more days cover any clock change or zone.
    std::optional<platform::foundation::Instant> datedFrom;
    // For 7 days the bound lies 9 * 24 = 216 hours before now. It is deliberately coarse and no
    // exact day test follows here, so a visitor that needs one must make it. Without recent, or
    // with negative days, there is no bound. The cast comes before the addition so that a large
    // count cannot overflow an int.
    if (recent && recent->days >= 0)
        datedFrom = recent->now - std::chrono::hours(24) * (static_cast<std::int64_t>(recent->days) + 2);
    return defaults_.visitEncodedListFromLast(
        HistoryKey::kValues,
        [&](std::string_view encoded, std::string& undecodable) -> std::optional<bool> {
            auto record = MeasurementRecordCodec::decode(encoded, undecodable);
            // An empty result tells the walk that the item could not be decoded, with the reason
            // in undecodable; true and false are the visitor's own answers.
            if (!record)
                return std::nullopt;
            return visit(std::move(*record));
        },
        &problem, datedFrom, passedOver);
}

// Hands the selected records to each visitor of rounds, in stored order. Every round decodes the
// items afresh, so a visitor may move from its record without affecting another round.
bool HistoryStore::visitWith(int label, int days, const platform::foundation::TimeAndPlace& at,
                             std::span<const RecordVisit> rounds, std::string& problem) const
{
    problem.clear();
    // One calendar and one reading of the clock serve the whole walk, so all records are judged
    // against the same moment, and neighbours on the same day share the calendar's cached lookup.
    DeviceCalendar calendar(at.locale);
    const platform::foundation::Instant now = at.now();
    // A record within the last `days` calendar days starts its day less than
    // `days` days ago; two more days cover any clock change or zone.
    std::optional<platform::foundation::Instant> datedFrom;
    if (days >= 0)
        datedFrom = now - std::chrono::hours(24) * (static_cast<std::int64_t>(days) + 2);
    std::vector<platform::store::KeyValueStore::EncodedItemVisit> decoding;
    for (const RecordVisit& visit : rounds)
        decoding.push_back([&](std::string_view encoded, std::string& undecodable) -> std::optional<bool> {
            auto record = MeasurementRecordCodec::decode(encoded, undecodable);
            if (!record)
                return std::nullopt;
            // The exact test behind the coarse bound. With 7 days, records from 0 to 6 days ago
            // pass and one from 7 days ago is skipped. An undated record passes just when days is
            // negative.
            if (days >= 0 && (!record->date || calendar.daysAgo(*record->date, now) >= days))
                return true;
            // A negative label accepts any record, labelled or not.
            if (label >= 0 && !record->hasLabel(label))
                return true;
            visit(std::move(*record));
            return true;
        });
    return defaults_.visitEncodedListFromFirst(HistoryKey::kValues, decoding, &problem, datedFrom);
}

std::vector<MeasurementRecord> HistoryStore::recordsWith(int label, int days, const platform::foundation::TimeAndPlace& at,
                                                        std::string* problem) const
{
    std::vector<MeasurementRecord> selected;
    std::string failure;
    const RecordVisit keep = [&](MeasurementRecord&& record) { selected.push_back(std::move(record)); };
    // Records collected before a failure are still returned, so a caller that must tell a partial
    // result from a full one has to pass problem.
    if (!visitWith(label, days, at, {&keep, 1}, failure) && problem)
        *problem = failure;
    return selected;
}

namespace {

// Runs changes in one batch and sorts the outcome into three. When changes returns false, the
// batch is abandoned, so that edits already made in it are not written.
HistoryEdit edit(UserDefaults& defaults, const std::function<bool(platform::store::KeyValueStore::Batch&)>& changes,
                 std::string* problem)
{
    bool missing = false;
    std::string error;
    const bool written = defaults.writeTogether(
        [&](platform::store::KeyValueStore::Batch& batch) {
            if (!changes(batch)) {
                missing = true;
                batch.abandon();
            }
        },
        &error);
    if (written)
        return HistoryEdit::Done;
    // Tested before the error is reported: an abandoned batch is not a store failure, and problem
    // is left untouched for it.
    if (missing)
        return HistoryEdit::Missing;
    if (problem)
        *problem = error;
    return HistoryEdit::Failed;
}

} // namespace

namespace {

platform::store::StoreValue withAnnotation(const MeasurementRecord& record, const MeasurementAnnotation& annotation)
{
    // Works on a full copy, so every field outside the annotation keeps its value.
    MeasurementRecord annotated = record;
    annotated.labels = annotation.labels;
    annotated.customLabels = annotation.customLabels;
    annotated.note = annotation.note;
    return MeasurementRecordCodec::encode(annotated);
}

MeasurementAnnotation relabelling(const MeasurementRecord& record, const MeasurementLabels& labels)
{
    // Starts from the record's present annotation, so that changing the labels keeps its own
    // labels and its note.
    MeasurementAnnotation annotation = MeasurementAnnotation::of(record);
    annotation.labels = labels;
    return annotation;
}

} // namespace

MeasurementRecord HistoryStore::annotated(const MeasurementRecord& record, const MeasurementAnnotation& annotation)
{
    // Encoding and decoding again gives the record as a later read would, rather than one that
    // merely has the new fields set. Nothing is written here.
    return MeasurementRecordCodec::decode(withAnnotation(record, annotation));
}

HistoryEdit HistoryStore::annotate(const MeasurementRecord& record, const MeasurementAnnotation& annotation,
                                   std::string* problem)
{
    return edit(
        defaults_,
        [&](platform::store::KeyValueStore::Batch& batch) {
            // The old record's encoding is the search key. If the stored item has changed since
            // the record was read, it no longer matches and the edit ends as Missing.
            return batch.replaceListItem(HistoryKey::kValues, MeasurementRecordCodec::encode(record),
                                         withAnnotation(record, annotation));
        },
        problem);
}

MeasurementRecord HistoryStore::relabelled(const MeasurementRecord& record, const MeasurementLabels& labels)
{
    return annotated(record, relabelling(record, labels));
}

HistoryEdit HistoryStore::relabel(const MeasurementRecord& record, const MeasurementLabels& labels,
                                  std::string* problem)
{
    return annotate(record, relabelling(record, labels), problem);
}

HistoryEdit HistoryStore::remove(const std::vector<MeasurementRecord>& records, std::string* problem)
{
    return edit(
        defaults_,
        [&](platform::store::KeyValueStore::Batch& batch) {
            // All or nothing: the first record not found makes edit abandon the batch, and
            // removals made before it are dropped too.
            for (const auto& record : records)
                if (!batch.removeListItem(HistoryKey::kValues, MeasurementRecordCodec::encode(record)))
                    return false;
            return true;
        },
        problem);
}

// Lets plan choose insertions while the batch is open, so the list it sees is the list they are
// merged into. plan must return them in ascending order of before, each at most the number of
// stored items.
bool HistoryStore::insert(const InsertionPlan& plan, std::string& problem)
{
    bool ran = false;
    std::string error;
    const bool written = defaults_.writeTogether(
        [&](platform::store::KeyValueStore::Batch& batch) {
            // Tells a batch that was really carried out from a call that never reached this
            // function; success needs both flags.
            ran = true;
            // The items as stored: one that no longer decodes is written back as it is.
            const auto items = batch.encodedItems(HistoryKey::kValues).value_or(std::vector<std::string>{});
            std::vector<std::optional<MeasurementRecord>> stored;
            stored.reserve(items.size());
            std::string undecodable;
            // Undecodable items stay in the vector as empty entries, so an index in stored is the
            // same index in items.
            for (const auto& item : items)
                stored.push_back(MeasurementRecordCodec::decode(item, undecodable));
            const std::vector<HistoryInsertion> insertions = plan(stored);
            // Nothing to insert leaves the list unwritten and still counts as success.
            if (insertions.empty())
                return;
            std::vector<std::string> merged;
            merged.reserve(items.size() + insertions.size());
            auto next = insertions.begin();
            // Runs one step past the last item so that insertions at the end are reached. With
            // items A, B, C, X before 1 and Y before 3, the result is A, X, B, C, Y. Insertions
            // with the same before keep the order plan gave them.
            for (size_t i = 0; i <= items.size(); ++i) {
                for (; next != insertions.end() && next->before <= i; ++next)
                    merged.push_back(platform::store::StoreValueCodec::encode(MeasurementRecordCodec::encode(next->record)));
                if (i < items.size())
                    merged.push_back(items[i]);
            }
            batch.setEncodedItems(HistoryKey::kValues, merged);
        },
        &error);
    if (written && ran)
        return true;
    problem = error.empty() ? std::string("the settings store is not open") : error;
    return false;
}

// Stores the given records as the entire list, in their order. Unlike insert, it does not look at
// what is stored, so items absent from records, undecodable ones included, are not carried over.
bool HistoryStore::replaceAll(const std::vector<MeasurementRecord>& records)
{
    platform::store::StoreValue::List stored;
    stored.reserve(records.size());
    for (const auto& record : records)
        stored.push_back(MeasurementRecordCodec::encode(record));
    return defaults_.setObject(platform::store::StoreValue(std::move(stored)), HistoryKey::kValues);
}

namespace {

std::optional<float> storedFloat(const UserDefaults& defaults, std::string_view key)
{
    // Separates a value that was not stored from a stored 0.
    if (!defaults.hasValueForKey(key))
        return std::nullopt;
    return defaults.floatForKey(key);
}

} // namespace

std::optional<float> HistoryStore::lastHeartrate() const { return storedFloat(defaults_, HistoryKey::kLastHeartrate); }
std::optional<float> HistoryStore::lastSpo2() const { return storedFloat(defaults_, HistoryKey::kLastSpo2); }
void HistoryStore::setLastHeartrate(float heartrate) { defaults_.setFloat(heartrate, HistoryKey::kLastHeartrate); }
void HistoryStore::setLastSpo2(float spo2) { defaults_.setFloat(spo2, HistoryKey::kLastSpo2); }

} // namespace lumitra::history
