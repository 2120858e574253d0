/*
 * Works out which imported records are new and before which stored item each belongs, without
 * writing anything. Stored records are reduced to keys in two sets, one exact and one rounded, and
 * each incoming record is looked up in the set that fits its precision. Accepted records join both
 * sets at once, so repeats within the file are found the same way. Sorting the incoming records by
 * date lets one pass over the history place them.
 */
#include "exchange/HistoryMerge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

namespace lumitra::exchange {
namespace {

using ExactKey = std::tuple<std::int64_t, std::uint64_t, std::uint64_t, unsigned>;
using RoundedKey = std::tuple<std::int64_t, double, double>;

// Packs the labels into one number for the key, the first as the lowest bit: the first and third
// set give 1 + 4 = 5.
unsigned labelBits(const history::MeasurementLabels& labels)
{
    unsigned bits = 0;
    for (size_t flag = 0; flag < labels.size(); ++flag)
        bits |= labels[flag] ? 1u << flag : 0u;
    return bits;
}

// +0.0 and -0.0 are one value.
std::uint64_t numberBits(double value) { return std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value); }

ExactKey exactKey(const ImportedRecord& record)
{
    return {platform::foundation::microsecondsSince1970(record.date), numberBits(record.heartrate), numberBits(record.spo2),
            labelBits(record.labels)};
}

// What our CSV export makes of a record: whole seconds, whole numbers
// (rounded as printf rounds them).
RoundedKey roundedKey(const ImportedRecord& record)
{
    // Floor rather than truncation keeps times before 1970 in their own second: half a second
    // before it gives -1, not 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(record.date).time_since_epoch().count();
    // In the default rounding mode halves go to the even number, so 72.5 becomes 72 and 73.5
    // becomes 74. Adding 0.0 turns -0.0 into 0.0.
    return {seconds, std::nearbyint(record.heartrate) + 0.0, std::nearbyint(record.spo2) + 0.0};
}

// Gives a stored record the shape the key functions take, with just the fields they use. The
// record must have a date.
ImportedRecord comparable(const history::MeasurementRecord& stored)
{
    ImportedRecord record;
    record.date = *stored.date;
    record.heartrate = stored.heartrate;
    record.spo2 = stored.spo2;
    record.labels = stored.labels;
    return record;
}

history::MeasurementRecord measurementRecord(const ImportedRecord& imported)
{
    history::MeasurementRecord record;
    record.heartrate = imported.heartrate;
    record.spo2 = imported.spo2;
    record.date = imported.date;
    record.labels = imported.labels;
    record.grade = imported.grade;
    record.detail = imported.detail;
    record.spo2Calibrated = imported.spo2Calibrated;
    record.customLabels = imported.customLabels;
    record.note = imported.note;
    return record;
}

} // namespace

MergedHistory mergeIntoHistory(const std::vector<std::optional<history::MeasurementRecord>>& stored,
                               std::vector<ImportedRecord> incoming)
{
    std::set<ExactKey> exact;
    std::set<RoundedKey> rounded;
    for (const auto& record : stored) {
        if (record && record->date) {
            exact.insert(exactKey(comparable(*record)));
            rounded.insert(roundedKey(comparable(*record)));
        }
    }

    // Stable, so records of the same instant keep their order in the file.
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const ImportedRecord& a, const ImportedRecord& b) { return a.date < b.date; });
    MergedHistory merged;
    // These point into incoming, which must not be changed or resorted from here on.
    std::vector<const ImportedRecord*> added;
    for (const auto& record : incoming) {
        // A rounded record with heart rate 72 at 15:30:00 matches a stored 72.3 at 15:30:00.25; an
        // exact one has to agree in every part of its key.
        const auto presentAt = [&](const ImportedRecord& candidate) {
            return candidate.rounded ? rounded.count(roundedKey(candidate)) > 0 : exact.count(exactKey(candidate)) > 0;
        };
        bool present = presentAt(record);
        if (!present && record.otherDate) {
            ImportedRecord other = record;
            other.date = *record.otherDate;
            present = presentAt(other);
        }
        if (present) {
            ++merged.alreadyPresent;
            continue;
        }
        // Both sets are filled whatever the record's own precision, so a later one of either kind
        // finds it.
        exact.insert(exactKey(record));
        rounded.insert(roundedKey(record));
        added.push_back(&record);
    }

    merged.insertions.reserve(added.size());
    size_t next = 0;
    // Indexes count in the stored list as it was, not shifted by earlier insertions. With stored
    // items at 10:00, undated and 12:00, a new 11:00 gets index 2, behind the undated one. A new
    // 10:00 gets 2 as well, since an equal date does not count as earlier.
    for (size_t i = 0; i < stored.size(); ++i) {
        // A stored record without a readable date stays behind its predecessor.
        const auto& date = stored[i] ? stored[i]->date : std::nullopt;
        if (date)
            while (next < added.size() && added[next]->date < *date)
                merged.insertions.push_back({i, measurementRecord(*added[next++])});
    }
    // What is left is not earlier than any dated stored record and goes to the end; with an empty
    // history that is everything, at index 0.
    while (next < added.size())
        merged.insertions.push_back({stored.size(), measurementRecord(*added[next++])});
    return merged;
}

} // namespace lumitra::exchange
