#pragma once

#include "platform/foundation/Instant.h"
#include "platform/store/StoreValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace lumitra {

// A measurement record is a dictionary {"hr", "spo2", "date", "labels"}; the
// history keeps them as such. These helpers build one and read its entries,
// treating a missing or ill-kinded entry as absent rather than failing.
namespace MeasurementRecord {

inline constexpr std::string_view kHeartrate = "hr";
inline constexpr std::string_view kSpo2 = "spo2";
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kLabels = "labels";

inline constexpr int kLabelCount = 7;
// Only the screens show these; a record holds the flags alone.
inline constexpr std::array<std::string_view, kLabelCount> kLabelNames = {
    "Resting", "Active", "Working", "Training (Before)", "Training (After)", "Sleep (Before)", "Sleep (After)"};

// Seven false flags.
StoreValue::List noLabels();
StoreValue make(double heartrate, double spo2, Instant date, StoreValue::List labels);

// The number under `key`; 0 when absent, not a number, or not a record.
double number(const StoreValue& record, std::string_view key);
std::optional<Instant> date(const StoreValue& record);
// Whether flag `label` is true; false for a flag the record does not have.
bool hasLabel(const StoreValue& record, int label);

} // namespace MeasurementRecord
} // namespace lumitra
