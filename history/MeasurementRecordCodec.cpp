#include "history/MeasurementRecordCodec.h"

namespace lumitra::MeasurementRecordCodec {
namespace {

double numberOf(const StoreValue& stored, std::string_view key)
{
    const StoreValue* entry = stored.find(key);
    const auto value = entry ? entry->number() : std::nullopt;
    return value.value_or(0.0);
}

std::optional<Instant> dateOf(const StoreValue& stored)
{
    const StoreValue* entry = stored.find(kDate);
    if (!entry || !entry->date())
        return std::nullopt;
    return *entry->date();
}

MeasurementLabels labelsOf(const StoreValue& stored)
{
    MeasurementLabels labels{};
    const StoreValue* entry = stored.find(kLabels);
    const StoreValue::List* flags = entry ? entry->list() : nullptr;
    if (!flags)
        return labels;
    for (size_t label = 0; label < labels.size() && label < flags->size(); ++label) {
        const bool* flag = (*flags)[label].boolean();
        labels[label] = flag && *flag;
    }
    return labels;
}

bool isKind(const StoreValue* entry, StoreValue::Kind kind) { return entry && entry->kind() == kind; }

// Whether encoding the fields read from `stored` gives `stored` back.
bool isWrittenForm(const StoreValue& stored)
{
    const StoreValue::Dictionary* entries = stored.dictionary();
    if (!entries || entries->size() != 4 || !isKind(stored.find(kHeartrate), StoreValue::Kind::Double) ||
        !isKind(stored.find(kSpo2), StoreValue::Kind::Double) || !isKind(stored.find(kDate), StoreValue::Kind::Date))
        return false;
    const StoreValue* labels = stored.find(kLabels);
    if (!labels || !labels->list() || labels->list()->size() != static_cast<size_t>(kLabelCount))
        return false;
    for (const auto& flag : *labels->list())
        if (!flag.boolean())
            return false;
    return true;
}

} // namespace

StoreValue::List storedLabels(const MeasurementLabels& labels)
{
    StoreValue::List flags;
    flags.reserve(labels.size());
    for (bool flag : labels)
        flags.emplace_back(flag);
    return flags;
}

MeasurementRecord decode(StoreValue&& stored)
{
    MeasurementRecord record;
    record.heartrate = numberOf(stored, kHeartrate);
    record.spo2 = numberOf(stored, kSpo2);
    record.date = dateOf(stored);
    record.labels = labelsOf(stored);
    if (!isWrittenForm(stored))
        record.storedForm = std::make_shared<const StoredRecordForm>(std::move(stored));
    return record;
}

StoreValue encode(const MeasurementRecord& record)
{
    if (!record.storedForm) {
        StoreValue::Dictionary entries;
        if (record.date)
            entries.emplace(kDate, *record.date);
        entries.emplace(kHeartrate, record.heartrate);
        entries.emplace(kLabels, storedLabels(record.labels));
        entries.emplace(kSpo2, record.spo2);
        return entries;
    }
    StoreValue stored = record.storedForm->value();
    // Only a dictionary can take a field; anything else stays as it was.
    StoreValue::Dictionary* entries = stored.dictionary();
    if (!entries)
        return stored;
    // What is not changed stays in the form it was stored in, entries this
    // version does not know included.
    if (numberOf(stored, kHeartrate) != record.heartrate)
        entries->insert_or_assign(std::string(kHeartrate), StoreValue(record.heartrate));
    if (numberOf(stored, kSpo2) != record.spo2)
        entries->insert_or_assign(std::string(kSpo2), StoreValue(record.spo2));
    if (dateOf(stored) != record.date) {
        if (record.date)
            entries->insert_or_assign(std::string(kDate), StoreValue(*record.date));
        else
            entries->erase(std::string(kDate));
    }
    if (labelsOf(stored) != record.labels)
        entries->insert_or_assign(std::string(kLabels), StoreValue(storedLabels(record.labels)));
    return stored;
}

} // namespace lumitra::MeasurementRecordCodec
