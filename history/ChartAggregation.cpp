#include "history/ChartAggregation.h"

#include "history/DeviceCalendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace lumitra::history {
namespace {

// The means of one day key over the positive values of its records.
struct DailyAggregate {
    double hr = 0;
    double spo2 = 0;
    std::string dateString;
    // The date of the day's last record with a positive value; for a day
    // without one, the date of its last record. Absent when no record has the key.
    std::optional<platform::foundation::Instant> date;
};

// The sums of one day's records.
class DailyAccumulator {
public:
    void add(const MeasurementRecord& record)
    {
        const auto& date = record.date;
        const double hr = record.heartrate;
        const double spo2 = record.spo2;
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
        aggregate.date = positiveDate_ ? positiveDate_ : anyDate_;
        return aggregate;
    }

private:
    double hrSum_ = 0;
    std::int32_t hrCount_ = 0;
    double spo2Sum_ = 0;
    std::int32_t spo2Count_ = 0;
    std::optional<platform::foundation::Instant> positiveDate_;
    std::optional<platform::foundation::Instant> anyDate_;
};

// Each record's day key; none for a record without a date.
std::vector<std::optional<std::string>> dayKeys(const std::vector<MeasurementRecord>& records, DeviceCalendar& calendar)
{
    std::vector<std::optional<std::string>> keys;
    keys.reserve(records.size());
    for (const auto& record : records)
        keys.push_back(record.date ? std::optional(calendar.dayKey(*record.date)) : std::nullopt);
    return keys;
}

// Every day key's aggregate, sorted by date.
std::vector<DailyAggregate> sortedAggregates(const std::vector<MeasurementRecord>& records,
                                             const std::vector<std::optional<std::string>>& keys)
{
    std::unordered_map<std::string, size_t> indexOfKey;
    std::vector<std::pair<std::string, DailyAccumulator>> days;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!keys[i])
            continue;
        const auto [found, added] = indexOfKey.try_emplace(*keys[i], days.size());
        if (added)
            days.emplace_back(*keys[i], DailyAccumulator());
        days[found->second].second.add(records[i]);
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

ChartSeries chartSeries(const std::vector<MeasurementRecord>& records, std::int32_t daysAgo,
                        const platform::foundation::TimeAndPlace& at)
{
    const platform::foundation::Instant now = at.now();
    ChartSeries series;
    series.minTimestamp = platform::foundation::secondsSince1970(now);
    series.maxTimestamp = 0;

    platform::foundation::Instant start;
    if (daysAgo < 0) {
        if (records.empty())
            return series;
        const auto& firstDate = records.front().date;
        if (!firstDate) {
            LUMITRA_WARNING("The first history record has no date; the whole-history chart is empty");
            return series;
        }
        start = *firstDate;
    } else {
        start = now + std::chrono::seconds(86400 - static_cast<std::int64_t>(daysAgo) * 86400);
    }

    DeviceCalendar calendar(at.locale);
    series.spanStart = platform::foundation::secondsSince1970(start);
    series.spanEnd = platform::foundation::secondsSince1970(now);
    const int daysFrom = calendar.daysAgo(start, now);
    LUMITRA_DEBUG("fromDate=%s, toDate=%s, daysFrom=%lu, daysTo=%lu", platform::foundation::describeInstant(start).c_str(),
                  platform::foundation::describeInstant(now).c_str(), static_cast<unsigned long>(static_cast<long>(daysFrom)), 0ul);

    const std::vector<DailyAggregate> aggregates = sortedAggregates(records, dayKeys(records, calendar));

    size_t cursor = 0;
    for (int k = 0; k <= daysFrom; ++k) {
        const platform::foundation::Instant day = calendar.addingDays(start, k);
        if (cursor >= aggregates.size())
            continue;
        const DailyAggregate& aggregate = aggregates[cursor];
        if (calendar.dayKey(day) != aggregate.dateString)
            continue;
        ++cursor;
        const double x = platform::foundation::secondsSince1970(day);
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

PeriodSummary periodSummary(const std::vector<MeasurementRecord>& records)
{
    PeriodSummary summary;
    const auto add = [](PeriodFigures& figures, double value) {
        if (!(value > 0))
            return;
        figures.lowest = figures.count == 0 ? value : std::min(figures.lowest, value);
        figures.highest = figures.count == 0 ? value : std::max(figures.highest, value);
        figures.mean += value;
        ++figures.count;
    };
    for (const MeasurementRecord& record : records) {
        add(summary.hr, record.heartrate);
        add(summary.spo2, record.spo2);
    }
    for (PeriodFigures* figures : {&summary.hr, &summary.spo2})
        if (figures->count > 0)
            figures->mean /= figures->count;
    return summary;
}

} // namespace lumitra::history
