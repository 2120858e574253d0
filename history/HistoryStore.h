#pragma once

#include "platform/foundation/Instant.h"
#include "platform/store/StoreValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra {

class UserDefaults;

// Keys of the user defaults that hold the history and the last values.
namespace HistoryKey {
inline constexpr std::string_view kValues = "values";
inline constexpr std::string_view kLegacyHistory = "history";
inline constexpr std::string_view kLastHeartrate = "last_heartrate";
inline constexpr std::string_view kLastSpo2 = "last_spo2";
} // namespace HistoryKey

// The history of measurements and the last final values, kept in the
// standard user defaults. Nothing is held in memory: every call reads the
// store, and every write is on disk when it returns.
namespace Utils {

// Appends one record (seven false flags when no labels are given) to
// "values" and returns it. A "values" that holds no list is replaced. When
// the record could not be stored, `problem` (when given) says why.
StoreValue saveHeartrate(UserDefaults& defaults, double heartrate, double spo2, Instant date,
                         std::optional<StoreValue::List> labels = std::nullopt, std::string* problem = nullptr);
// The history, oldest first; nullopt when "values" is absent or no list.
std::optional<StoreValue::List> getValues(UserDefaults& defaults);
// The history, oldest first, empty when nothing is stored; nullopt, with
// `problem` saying why, when the store cannot be read.
std::optional<StoreValue::List> readValues(UserDefaults& defaults, std::string& problem);
// The history's records one at a time, newest first, until `visit` returns
// false, without holding the whole history. With `days`, records that are
// certainly older than the last `days` calendar days may be passed over
// unread; `visit` still picks the period exactly, and `passedOver`, when
// given, is called in place of each record passed over. False, with
// `problem` saying why, when the store cannot be read.
bool visitValuesNewestFirst(UserDefaults& defaults, const std::function<bool(StoreValue&& record)>& visit,
                            std::string& problem, std::optional<int> days = std::nullopt,
                            const std::function<void()>& passedOver = {});
// Replaces the whole history; records that could not be decoded go with it.
void setValues(UserDefaults& defaults, const StoreValue::List& values);

// An edit of one or more records, each found by its stored contents in the
// one transaction that changes it, so that records added or changed by
// another process meanwhile, and records that cannot be decoded, are kept.
enum class HistoryEdit {
    Done,
    Missing, // a record is no longer stored as it was read; nothing changed
    Failed,  // the store could not be written; nothing changed
};
HistoryEdit replaceValue(UserDefaults& defaults, const StoreValue& stored, const StoreValue& replacement,
                         std::string* problem = nullptr);
// Removes each record once (two equal records given remove two); all or none.
HistoryEdit removeValues(UserDefaults& defaults, const StoreValue::List& stored, std::string* problem = nullptr);

// Records that pass both filters, in history order: days < 0 or days ago <
// days; label < 0 or the record's flag `label` is set.
StoreValue::List getLastValuesForLabel(UserDefaults& defaults, int label, int days, std::string* problem = nullptr);
StoreValue::List getLastWeekForLabel(UserDefaults& defaults, int label);
StoreValue::List getLastMonthForLabel(UserDefaults& defaults, int label);
StoreValue::List getLast3MonthsForLabel(UserDefaults& defaults, int label);
StoreValue::List getAllForLabel(UserDefaults& defaults, int label);

bool hasLastHeartrate(UserDefaults& defaults);
bool hasLastSpo2(UserDefaults& defaults);
float getLastHeartrate(UserDefaults& defaults);
float getLastSpo2(UserDefaults& defaults);
void setLastHeartrate(UserDefaults& defaults, float heartrate);
void setLastSpo2(UserDefaults& defaults, float spo2);

// Whether any value is stored under `key`.
bool doesValueExist(UserDefaults& defaults, std::string_view key);

} // namespace Utils
} // namespace lumitra
