/*
 * Turns measurement records into chart series holding one mean per calendar day. The chart builder
 * works out the first day, stamps the records with day keys, groups them by key into accumulators,
 * and then walks the days up to today alongside the date-sorted aggregates, adding a point
 * wherever the keys agree. The single-key average feeds the same accumulator but expects the keys
 * to be on the records already. The stamping changes the caller's list, so those keys remain after
 * the call.
 */
#include "history/ChartAggregation.h"

#include "history/DeviceCalendar.h"
#include "history/MeasurementRecord.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <unordered_map>

namespace lumitra {
namespace {

// Sums of one day key; used by the single-key average and by the pass that
// builds every day at once, so both give the same means.
class DailyAccumulator {
public:
    void add(const StoreValue& record)
    {
        const auto date = MeasurementRecord::date(record);
        const double hr = MeasurementRecord::number(record, MeasurementRecord::kHeartrate);
        const double spo2 = MeasurementRecord::number(record, MeasurementRecord::kSpo2);
        // Zero or negative means no reading, so it enters neither the sum nor the count: 60, 0 and
        // 80 average to 70, not 46.7. Heart rate and SpO2 are counted apart because a record may
        // carry only one of them.
        if (hr > 0) {
            hrSum_ += hr;
            ++hrCount_;
            positiveDate_ = date;
        }
        if (spo2 > 0) {
            spo2Sum_ += spo2;
            ++spo2Count_;
            positiveDate_ = date;
        }
        if (date)
            anyDate_ = date;
    }

    DailyAggregate result(std::string dateString) const
    {
        DailyAggregate aggregate;
        aggregate.hr = hrCount_ > 0 ? hrSum_ / hrCount_ : 0.0;
        aggregate.spo2 = spo2Count_ > 0 ? spo2Sum_ / spo2Count_ : 0.0;
        aggregate.dateString = std::move(dateString);
        // A day whose records hold no positive value still gets a date here, which the sort needs
        // to put it in its place.
        aggregate.date = positiveDate_ ? positiveDate_ : anyDate_;
        return aggregate;
    }

private:
    double hrSum_ = 0;
    std::int32_t hrCount_ = 0;
    double spo2Sum_ = 0;
    std::int32_t spo2Count_ = 0;
    std::optional<Instant> positiveDate_;
    std::optional<Instant> anyDate_;
};

// The pointer refers to text inside the record, so it must not outlive the record or a change to
// its key. It is null when there is no key.
const std::string* dayKeyOf(const StoreValue& record)
{
    const StoreValue* key = record.find(kDayKey);
    return key ? key->text() : nullptr;
}

// Gives every record that has a date its day key.
void addDayKeys(StoreValue::List& records, DeviceCalendar& calendar)
{
    for (auto& record : records) {
        StoreValue::Dictionary* entries = record.dictionary();
        const auto date = MeasurementRecord::date(record);
        // Assigning over an existing key refreshes one left by an earlier pass, for instance after
        // a change of time zone. Undated records are left as they were.
        if (entries && date)
            entries->insert_or_assign(std::string(kDayKey), StoreValue(calendar.dayKey(*date)));
    }
}

// Every day key's aggregate, sorted by date.
std::vector<DailyAggregate> sortedAggregates(const StoreValue::List& keyedRecords)
{
    std::unordered_map<std::string, size_t> indexOfKey;
    std::vector<std::pair<std::string, DailyAccumulator>> days;
    for (const auto& record : keyedRecords) {
        const std::string* key = dayKeyOf(record);
        if (!key)
            continue;
        // For a new key, days.size() is the index of the entry appended just below, which keeps
        // the map and the vector in step.
        const auto [found, added] = indexOfKey.try_emplace(*key, days.size());
        if (added)
            days.emplace_back(*key, DailyAccumulator());
        days[found->second].second.add(record);
    }
    std::vector<DailyAggregate> aggregates;
    aggregates.reserve(days.size());
    for (auto& [key, accumulator] : days)
        aggregates.push_back(accumulator.result(std::move(key)));
    std::stable_sort(aggregates.begin(), aggregates.end(),
                     [](const DailyAggregate& a, const DailyAggregate& b) { return a.date < b.date; });
    return aggregates;
}

} // namespace

namespace Utils {

// Scans the whole list for one key. When no record carries it, both means are 0 and the date is
// absent.
DailyAggregate getAvgValueFromArray(const StoreValue::List& keyedRecords, std::string_view dateString)
{
    DailyAccumulator accumulator;
    for (const auto& record : keyedRecords) {
        const std::string* key = dayKeyOf(record);
        if (key && *key == dateString)
            accumulator.add(record);
    }
    return accumulator.result(std::string(dateString));
}

ChartSeries makeChartDataSets2(StoreValue::List& records, std::int32_t daysAgo)
{
    const Instant now = Clock::now();
    ChartSeries series;
    // These starting values let the first point set the maximum and pull the minimum down from
    // now. The minimum can therefore never end up later than now.
    series.minTimestamp = secondsSince1970(now);
    series.maxTimestamp = 0;

    Instant start;
    if (daysAgo < 0) {
        if (records.empty())
            return series;
        LUMITRA_DEBUG("DICT=%s", describe(records.front()).c_str());
        const auto firstDate = MeasurementRecord::date(records.front());
        if (!firstDate) {
            LUMITRA_WARNING("The first history record has no date; the whole-history chart is empty");
            return series;
        }
        start = *firstDate;
    } else {
        // Today counts as one of the days, hence the extra 86400: for 7 the start is now minus 6
        // days, and k then runs from 0 to 6, which makes seven days.
        start = now + std::chrono::seconds(86400 - static_cast<std::int64_t>(daysAgo) * 86400);
    }

    DeviceCalendar calendar;
    const int daysFrom = calendar.daysAgo(start, now);
    LUMITRA_DEBUG("fromDate=%s, toDate=%s, daysFrom=%lu, daysTo=%lu", describeInstant(start).c_str(),
                  describeInstant(now).c_str(), static_cast<unsigned long>(static_cast<long>(daysFrom)), 0ul);

    addDayKeys(records, calendar);
    const std::vector<DailyAggregate> aggregates = sortedAggregates(records);

    size_t cursor = 0;
    for (int k = 0; k <= daysFrom; ++k) {
        // Each day is counted from the start rather than from the day before, so all points aim at
        // the start's time of day even across clock changes.
        const Instant day = calendar.addingDays(start, k);
        if (cursor >= aggregates.size())
            continue;
        const DailyAggregate& aggregate = aggregates[cursor];
        // A day without records gets no point. The cursor stays put until the walk reaches the day
        // it is waiting for, which is why the aggregates must be in date order.
        if (calendar.dayKey(day) != aggregate.dateString)
            continue;
        // The aggregate is used up even if both means are 0. Otherwise a day with only empty
        // readings would hold back all later days.
        ++cursor;
        const double x = secondsSince1970(day);
        bool added = false;
        if (aggregate.hr > 0) {
            series.hr.push_back({x, aggregate.hr});
            added = true;
        }
        if (aggregate.spo2 > 0) {
            series.spo2.push_back({x, aggregate.spo2});
            added = true;
        }
        if (added) {
            series.minTimestamp = std::min(series.minTimestamp, x);
            series.maxTimestamp = std::max(series.maxTimestamp, x);
        }
    }
    return series;
}

} // namespace Utils
} // namespace lumitra
