#pragma once

#include "platform/foundation/Instant.h"
#include "platform/store/StoreValue.h"

#include <optional>
#include <string_view>

namespace lumitra {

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
// "values" and returns it. A "values" that holds no list is replaced.
StoreValue saveHeartrate(double heartrate, double spo2, Instant date,
                         std::optional<StoreValue::List> labels = std::nullopt);
// The history, oldest first; nullopt when "values" is absent or no list.
std::optional<StoreValue::List> getValues();
void setValues(const StoreValue::List& values);

// Records that pass both filters, in history order: days < 0 or days ago <
// days; label < 0 or the record's flag `label` is set.
StoreValue::List getLastValuesForLabel(int label, int days);
StoreValue::List getLastWeekForLabel(int label);
StoreValue::List getLastMonthForLabel(int label);
StoreValue::List getLast3MonthsForLabel(int label);
StoreValue::List getAllForLabel(int label);

bool hasLastHeartrate();
bool hasLastSpo2();
float getLastHeartrate();
float getLastSpo2();
void setLastHeartrate(float heartrate);
void setLastSpo2(float spo2);

// Whether any value is stored under `key`.
bool doesValueExist(std::string_view key);

} // namespace Utils
} // namespace lumitra
