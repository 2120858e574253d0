#pragma once

#include "history/MeasurementAnnotation.h"
#include "history/MeasurementRecord.h"
#include "platform/foundation/TimeAndPlace.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::history {

class UserDefaults;

// Keys of the user defaults that hold the history and the last values.
namespace HistoryKey {
inline constexpr std::string_view kValues = "values";
inline constexpr std::string_view kLegacyHistory = "history";
inline constexpr std::string_view kLastHeartrate = "last_heartrate";
inline constexpr std::string_view kLastSpo2 = "last_spo2";
} // namespace HistoryKey

// What an edit of stored records did. Each record is found by its stored
// contents in the one transaction that changes it, so that records added or
// changed by another process meanwhile, and records that cannot be decoded,
// are kept.
enum class HistoryEdit {
    Done,
    Missing, // a record is no longer stored as it was read; nothing changed
    Failed,  // the store could not be written; nothing changed
};

// How the stored history reads: the records that decode and those that do
// not, the newest of these by its position (1 the newest, as every stored
// item counts).
struct HistoryReading {
    size_t decoded = 0;
    size_t undecodable = 0;
    size_t newestUndecodablePosition = 0;
    std::string newestUndecodableProblem;
};

// A record to go into the history before the stored record at `before`
// (the number of stored records: after the last).
struct HistoryInsertion {
    size_t before = 0;
    MeasurementRecord record;
};

// The history of measurements and the last final values, kept in the user
// defaults. Nothing is held in memory: every call reads the store, and every
// write is on disk when it returns.
class HistoryStore {
public:
    explicit HistoryStore(UserDefaults& defaults) : defaults_(defaults) {}

    // Appends one record in one write, so a second process appending at the
    // same time cannot overwrite it. A "values" that holds no list is
    // replaced. False, with `problem` (when given) saying why, when the
    // record could not be stored.
    bool append(const MeasurementRecord& record, std::string* problem = nullptr);

    // The history, oldest first, empty when nothing is stored; nullopt, with
    // `problem` saying why, when the store cannot be read. Records that
    // cannot be decoded are left out.
    std::optional<std::vector<MeasurementRecord>> records(std::string& problem) const;
    // Reads every stored record without keeping it; nullopt, with `problem`,
    // when the store cannot be read.
    std::optional<HistoryReading> reading(std::string& problem) const;
    // The last `days` calendar days before `now`.
    struct RecentDays {
        int days;
        platform::foundation::Instant now;
    };
    // The history's records one at a time, newest first, until `visit`
    // returns false, without holding the whole history. With `recent`,
    // records that are certainly older than its calendar days may be
    // passed over unread; `visit` still picks the period exactly, and
    // `passedOver`, when given, is called in place of each record passed
    // over. False, with `problem` saying why, when the store cannot be read.
    bool visitNewestFirst(const std::function<bool(MeasurementRecord&& record)>& visit, std::string& problem,
                          std::optional<RecentDays> recent = std::nullopt, const std::function<void()>& passedOver = {}) const;
    // Records that pass both filters, in history order, one at a time:
    // days < 0 or days ago < days, counted in the calendar of `at`; label < 0
    // or the record's flag `label` is set. Only the period's records are
    // decoded (see visitNewestFirst). Each of `rounds` is handed all of them
    // in turn, from one snapshot of the store. False, with `problem`, when
    // the store cannot be read.
    using RecordVisit = std::function<void(MeasurementRecord&& record)>;
    bool visitWith(int label, int days, const platform::foundation::TimeAndPlace& at, std::span<const RecordVisit> rounds,
                   std::string& problem) const;
    // The same as a list. A history that cannot be read gives none and sets
    // `problem` when given.
    std::vector<MeasurementRecord> recordsWith(int label, int days, const platform::foundation::TimeAndPlace& at,
                                               std::string* problem = nullptr) const;

    // Gives the stored `record` this annotation (flags, own labels, note);
    // the rest of it stays as stored. `annotated` is the record as that
    // stores it: an item that is no record at all takes none of it. The
    // annotation's note and labels are as checkedNote and
    // checkedCustomLabels give them.
    static MeasurementRecord annotated(const MeasurementRecord& record, const MeasurementAnnotation& annotation);
    HistoryEdit annotate(const MeasurementRecord& record, const MeasurementAnnotation& annotation,
                         std::string* problem = nullptr);
    // The same with these flags alone changed.
    static MeasurementRecord relabelled(const MeasurementRecord& record, const MeasurementLabels& labels);
    HistoryEdit relabel(const MeasurementRecord& record, const MeasurementLabels& labels,
                        std::string* problem = nullptr);
    // Removes each record once (two equal records given remove two); all or none.
    HistoryEdit remove(const std::vector<MeasurementRecord>& records, std::string* problem = nullptr);
    // Inserts what `plan` makes of the stored records (nullopt for one that
    // cannot be decoded, which stays where it is), in order, in the
    // transaction that read them: a record another process appends meanwhile
    // is neither lost nor doubled. False, with `problem`, when the history
    // could not be written.
    using InsertionPlan =
        std::function<std::vector<HistoryInsertion>(const std::vector<std::optional<MeasurementRecord>>& stored)>;
    bool insert(const InsertionPlan& plan, std::string& problem);
    // Replaces the whole history; records that could not be decoded go with it.
    bool replaceAll(const std::vector<MeasurementRecord>& records);

    // The last final values; nullopt when none was stored, 0 when what is
    // stored is no number.
    std::optional<float> lastHeartrate() const;
    std::optional<float> lastSpo2() const;
    void setLastHeartrate(float heartrate);
    void setLastSpo2(float spo2);

private:
    UserDefaults& defaults_;
};

} // namespace lumitra::history
