/*
 * Merges incoming records into the stored items by date, leaving out those already there. Stored
 * items are decoded just to get their dates and comparison keys; the result takes over their
 * encoded text unchanged and in its old order. Each incoming record is looked up among the exact
 * or the rounded keys, and the new ones, sorted by date, are woven in between the stored items.
 * Accepted records join both key sets, so a repeat within the file is caught as well.
 */
#include "exchange/HistoryMerge.h"

#include "history/MeasurementRecord.h"
#include "platform/store/StoreValueCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

namespace lumitra {
namespace {

using ExactKey = std::tuple<std::int64_t, std::uint64_t, std::uint64_t, unsigned>;
using RoundedKey = std::tuple<std::int64_t, double, double>;

unsigned labelBits(const std::array<bool, 7>& labels)
{
    unsigned bits = 0;
    // Label n becomes bit n: labels 0 and 2 give 1 + 4 = 5.
    for (size_t flag = 0; flag < labels.size(); ++flag)
        bits |= labels[flag] ? 1u << flag : 0u;
    return bits;
}

// +0.0 and -0.0 are one value.
std::uint64_t numberBits(double value) { return std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value); }

ExactKey exactKey(const ImportedRecord& record)
{
    return {microsecondsSince1970(record.date), numberBits(record.heartrate), numberBits(record.spo2),
            labelBits(record.labels)};
}

// What our CSV export makes of a record: whole seconds, whole numbers
// (rounded as printf rounds them).
RoundedKey roundedKey(const ImportedRecord& record)
{
    // floor goes to the earlier second before 1970 too: half a second before it gives -1, where
    // cutting off would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(record.date).time_since_epoch().count();
    // In the default rounding mode halves go to the even number: 72.5 gives 72, 73.5 gives 74.
    return {seconds, std::nearbyint(record.heartrate) + 0.0, std::nearbyint(record.spo2) + 0.0};
}

std::optional<ImportedRecord> storedRecord(const std::string& item)
{
    const auto value = StoreValueCodec::decode(item);
    if (!value)
        return std::nullopt;
    const auto date = MeasurementRecord::date(*value);
    if (!date)
        return std::nullopt;
    ImportedRecord record;
    record.date = *date;
    record.heartrate = MeasurementRecord::number(*value, MeasurementRecord::kHeartrate);
    record.spo2 = MeasurementRecord::number(*value, MeasurementRecord::kSpo2);
    for (int flag = 0; flag < MeasurementRecord::kLabelCount; ++flag)
        record.labels[static_cast<size_t>(flag)] = MeasurementRecord::hasLabel(*value, flag);
    return record;
}

std::string encoded(const ImportedRecord& record)
{
    StoreValue::List labels;
    for (bool flag : record.labels)
        labels.emplace_back(flag);
    return StoreValueCodec::encode(MeasurementRecord::make(record.heartrate, record.spo2, record.date, std::move(labels)));
}

} // namespace

MergedHistory mergeIntoHistory(const std::vector<std::string>& storedItems, std::vector<ImportedRecord> incoming)
{
    std::set<ExactKey> exact;
    std::set<RoundedKey> rounded;
    // Runs parallel to storedItems, so an item that cannot be decoded or has no date still needs
    // its empty entry. Such an item plays no part in finding duplicates but is kept in the result.
    std::vector<std::optional<Instant>> storedDates;
    storedDates.reserve(storedItems.size());
    for (const auto& item : storedItems) {
        const auto record = storedRecord(item);
        storedDates.push_back(record ? std::optional<Instant>(record->date) : std::nullopt);
        if (record) {
            exact.insert(exactKey(*record));
            rounded.insert(roundedKey(*record));
        }
    }

    // Stable, so records of the same date stay in the order of the file.
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const ImportedRecord& a, const ImportedRecord& b) { return a.date < b.date; });
    MergedHistory merged;
    // Holds pointers into incoming, which must not be resized or reordered from here on.
    std::vector<const ImportedRecord*> added;
    for (const auto& record : incoming) {
        // For example, a stored 72.4 at 10:00:00.25 matches a rounded 72 at 10:00:00 if the SpO2
        // agrees after rounding. An exact record must agree in the microsecond, both numbers and
        // the labels.
        const bool present = record.rounded ? rounded.count(roundedKey(record)) > 0 : exact.count(exactKey(record)) > 0;
        if (present) {
            ++merged.alreadyPresent;
            continue;
        }
        exact.insert(exactKey(record));
        rounded.insert(roundedKey(record));
        added.push_back(&record);
    }
    merged.added = added.size();

    merged.items.reserve(storedItems.size() + added.size());
    size_t next = 0;
    // With stored dates 10 and 20 and new ones 5, 10, 15 and 25, the loop gives 5, stored 10, new
    // 10, 15, 20 and leaves 25 for the end. The strict comparison puts a new record after a stored
    // one of the same date.
    for (size_t i = 0; i < storedItems.size(); ++i) {
        // A stored record without a readable date stays behind its predecessor.
        if (storedDates[i])
            while (next < added.size() && added[next]->date < *storedDates[i])
                merged.items.push_back(encoded(*added[next++]));
        merged.items.push_back(storedItems[i]);
    }
    // Takes the records not earlier than any dated stored item, or all the new ones when the
    // history is empty.
    while (next < added.size())
        merged.items.push_back(encoded(*added[next++]));
    return merged;
}

} // namespace lumitra
