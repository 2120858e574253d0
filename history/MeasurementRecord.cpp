/*
 * Builds a measurement record as a dictionary and reads its entries back, each reader checking the
 * entry's kind first and falling back to 0, nullopt or false.
 */
#include "history/MeasurementRecord.h"

namespace lumitra::MeasurementRecord {

StoreValue::List noLabels() { return StoreValue::List(kLabelCount, StoreValue(false)); }

StoreValue make(double heartrate, double spo2, Instant date, StoreValue::List labels)
{
    StoreValue::Dictionary record;
    record.emplace(kHeartrate, heartrate);
    record.emplace(kSpo2, spo2);
    record.emplace(kDate, date);
    record.emplace(kLabels, std::move(labels));
    return record;
}

double number(const StoreValue& record, std::string_view key)
{
    const StoreValue* entry = record.find(key);
    const auto value = entry ? entry->number() : std::nullopt;
    // A stored 0 and a missing entry look the same to the caller.
    return value.value_or(0.0);
}

std::optional<Instant> date(const StoreValue& record)
{
    const StoreValue* entry = record.find(kDate);
    if (!entry || !entry->date())
        return std::nullopt;
    return *entry->date();
}

bool hasLabel(const StoreValue& record, int label)
{
    const StoreValue* entry = record.find(kLabels);
    const StoreValue::List* flags = entry ? entry->list() : nullptr;
    // With seven flags, labels 0 to 6 get through, while -1 and 7 give false before the list is
    // indexed.
    if (!flags || label < 0 || static_cast<size_t>(label) >= flags->size())
        return false;
    const bool* flag = (*flags)[static_cast<size_t>(label)].boolean();
    return flag && *flag;
}

} // namespace lumitra::MeasurementRecord
