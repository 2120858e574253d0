#include "history/HistoryStore.h"

#include "history/DeviceCalendar.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"

#include <algorithm>
#include <functional>

namespace lumitra::Utils {

StoreValue saveHeartrate(UserDefaults& defaults, double heartrate, double spo2, Instant date,
                         std::optional<StoreValue::List> labels, std::string* problem)
{
    StoreValue record =
        MeasurementRecord::make(heartrate, spo2, date, labels ? std::move(*labels) : MeasurementRecord::noLabels());
    // One atomic append: a second process appending at the same time cannot
    // overwrite this record with a list it read before.
    std::string error;
    if (!defaults.addObject(record, HistoryKey::kValues, &error) && problem)
        *problem = error.empty() ? "the settings store refused the record" : error;
    return record;
}

std::optional<StoreValue::List> getValues(UserDefaults& defaults) { return defaults.arrayForKey(HistoryKey::kValues); }

std::optional<StoreValue::List> readValues(UserDefaults& defaults, std::string& problem)
{
    problem.clear();
    auto value = defaults.valueForKey(HistoryKey::kValues, &problem);
    if (!problem.empty())
        return std::nullopt;
    if (!value || !value->list())
        return StoreValue::List{};
    return std::move(*value->list());
}

bool visitValuesNewestFirst(UserDefaults& defaults, const std::function<bool(StoreValue&&)>& visit,
                            std::string& problem, std::optional<int> days, const std::function<void()>& passedOver)
{
    problem.clear();
    // A record within the last `days` calendar days starts its day less than
    // `days` days ago; two more days cover any clock change or zone.
    std::optional<Instant> datedFrom;
    if (days && *days >= 0)
        datedFrom = Clock::now() - std::chrono::hours(24) * (static_cast<std::int64_t>(*days) + 2);
    return defaults.visitListFromLast(HistoryKey::kValues, visit, &problem, datedFrom, passedOver);
}

namespace {

HistoryEdit edit(UserDefaults& defaults, const std::function<bool(KeyValueStore::Batch&)>& changes,
                 std::string* problem)
{
    bool missing = false;
    std::string error;
    const bool written = defaults.writeTogether(
        [&](KeyValueStore::Batch& batch) {
            if (!changes(batch)) {
                missing = true;
                batch.abandon();
            }
        },
        &error);
    if (written)
        return HistoryEdit::Done;
    if (missing)
        return HistoryEdit::Missing;
    if (problem)
        *problem = error;
    return HistoryEdit::Failed;
}

} // namespace

HistoryEdit replaceValue(UserDefaults& defaults, const StoreValue& stored, const StoreValue& replacement,
                         std::string* problem)
{
    return edit(
        defaults,
        [&](KeyValueStore::Batch& batch) { return batch.replaceListItem(HistoryKey::kValues, stored, replacement); },
        problem);
}

HistoryEdit removeValues(UserDefaults& defaults, const StoreValue::List& stored, std::string* problem)
{
    return edit(
        defaults,
        [&](KeyValueStore::Batch& batch) {
            for (const auto& record : stored)
                if (!batch.removeListItem(HistoryKey::kValues, record))
                    return false;
            return true;
        },
        problem);
}

void setValues(UserDefaults& defaults, const StoreValue::List& values)
{
    defaults.setObject(StoreValue(values), HistoryKey::kValues);
}

StoreValue::List getLastValuesForLabel(UserDefaults& defaults, int label, int days, std::string* problem)
{
    // One record at a time, so that a long history is never held whole for
    // the few records of a period.
    StoreValue::List selected;
    DeviceCalendar calendar;
    const Instant now = Clock::now();
    std::string failure;
    const bool read = visitValuesNewestFirst(
        defaults,
        [&](StoreValue&& record) {
            if (days >= 0) {
                const auto date = MeasurementRecord::date(record);
                if (!date || calendar.daysAgo(*date, now) >= days)
                    return true;
            }
            if (label >= 0 && !MeasurementRecord::hasLabel(record, label))
                return true;
            selected.push_back(std::move(record));
            return true;
        },
        failure, days >= 0 ? std::optional<int>(days) : std::nullopt);
    if (!read && problem)
        *problem = failure;
    std::reverse(selected.begin(), selected.end());
    return selected;
}

StoreValue::List getLastWeekForLabel(UserDefaults& defaults, int label)
{
    return getLastValuesForLabel(defaults, label, 7);
}
StoreValue::List getLastMonthForLabel(UserDefaults& defaults, int label)
{
    return getLastValuesForLabel(defaults, label, 30);
}
StoreValue::List getLast3MonthsForLabel(UserDefaults& defaults, int label)
{
    return getLastValuesForLabel(defaults, label, 90);
}
StoreValue::List getAllForLabel(UserDefaults& defaults, int label)
{
    return getLastValuesForLabel(defaults, label, -1);
}

bool hasLastHeartrate(UserDefaults& defaults) { return doesValueExist(defaults, HistoryKey::kLastHeartrate); }
bool hasLastSpo2(UserDefaults& defaults) { return doesValueExist(defaults, HistoryKey::kLastSpo2); }
float getLastHeartrate(UserDefaults& defaults) { return defaults.floatForKey(HistoryKey::kLastHeartrate); }
float getLastSpo2(UserDefaults& defaults) { return defaults.floatForKey(HistoryKey::kLastSpo2); }
void setLastHeartrate(UserDefaults& defaults, float heartrate)
{
    defaults.setFloat(heartrate, HistoryKey::kLastHeartrate);
}
void setLastSpo2(UserDefaults& defaults, float spo2) { defaults.setFloat(spo2, HistoryKey::kLastSpo2); }

bool doesValueExist(UserDefaults& defaults, std::string_view key) { return defaults.hasValueForKey(key); }

} // namespace lumitra::Utils
