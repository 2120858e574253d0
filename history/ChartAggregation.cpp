/*
 * Turns a stream of measurements into daily means for the chart and, separately, into figures for
 * a whole period. ChartAggregator::add() puts each dated record into the sums of its calendar day;
 * finish() turns the sums into means, puts the days in date order and walks the calendar from the
 * start to today, giving a point where a day's key matches. chartSeries() runs both steps over a
 * list. periodSummary() shares none of this: it weighs each record equally, so heart rates of 60
 * and 80 on one day and 100 on another give 80, not the 85 of the daily means.
 */
#include "history/ChartAggregation.h"

#include "history/DeviceCalendar.h"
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
        // A day without positive values still needs a date: an absent one sorts before all others
        // and would put the day out of its place in finish().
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

} // namespace

struct ChartAggregator::Days {
    std::unordered_map<std::string, size_t> indexOfKey;
    std::vector<std::pair<std::string, DailyAccumulator>> days; // in the order their first records came
};

ChartAggregator::ChartAggregator(std::int32_t daysAgo, const platform::foundation::TimeAndPlace& at)
    : daysAgo_(daysAgo), clock_(at.clock), calendar_(std::make_unique<DeviceCalendar>(at.locale)),
      days_(std::make_unique<Days>())
{
}

ChartAggregator::~ChartAggregator() = default;

void ChartAggregator::add(const MeasurementRecord& record)
{
    if (!first_) {
        // Noted even when the record has no date: a whole-history chart starts at the first
        // record's date and stays empty without one.
        first_ = true;
        firstDate_ = record.date;
    }
    if (!record.date)
        return;
    const std::string& key = calendar_->dayKey(*record.date);
    // The current size is the place a new day will get; for a known key try_emplace keeps the old
    // one.
    const auto [found, added] = days_->indexOfKey.try_emplace(key, days_->days.size());
    if (added)
        days_->days.emplace_back(key, DailyAccumulator());
    days_->days[found->second].second.add(record);
}

ChartSeries ChartAggregator::finish()
{
    const platform::foundation::Instant now = clock_.now();
    ChartSeries series;
    series.minTimestamp = platform::foundation::secondsSince1970(now);
    series.maxTimestamp = 0;

    platform::foundation::Instant start;
    if (daysAgo_ < 0) {
        if (!first_)
            return series;
        if (!firstDate_) {
            LUMITRA_WARNING("The first history record has no date; the whole-history chart is empty");
            return series;
        }
        start = *firstDate_;
    } else {
        // Today counts as one of the days: 7 gives now + 86400 - 604800 seconds, which is six days
        // back. Widening before the multiplication keeps large values from overflowing.
        start = now + std::chrono::seconds(86400 - static_cast<std::int64_t>(daysAgo_) * 86400);
    }

    DeviceCalendar& calendar = *calendar_;
    series.spanStart = platform::foundation::secondsSince1970(start);
    series.spanEnd = platform::foundation::secondsSince1970(now);
    const int daysFrom = calendar.daysAgo(start, now);
    LUMITRA_DEBUG("fromDate=%s, toDate=%s, daysFrom=%lu, daysTo=%lu", platform::foundation::describeInstant(start).c_str(),
                  platform::foundation::describeInstant(now).c_str(), static_cast<unsigned long>(static_cast<long>(daysFrom)), 0ul);

    std::vector<DailyAggregate> aggregates;
    aggregates.reserve(days_->days.size());
    // The keys are moved out of days_, which is why finish() can run only once.
    for (auto& [key, accumulator] : days_->days)
        aggregates.push_back(accumulator.result(std::move(key)));
    std::stable_sort(aggregates.begin(), aggregates.end(),
                     [](const DailyAggregate& a, const DailyAggregate& b) { return a.date < b.date; });

    // Points at the earliest day not yet matched; a calendar day without records leaves it there.
    size_t cursor = 0;
    for (int k = 0; k <= daysFrom; ++k) {
        const platform::foundation::Instant day = calendar.addingDays(start, k);
        if (cursor >= aggregates.size())
            continue;
        const DailyAggregate& aggregate = aggregates[cursor];
        if (calendar.dayKey(day) != aggregate.dateString)
            continue;
        ++cursor;
        // The place comes from the walked day, not from aggregate.date, so the hour of the last
        // measurement does not shift the point.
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
        // A day without positive values uses up its aggregate but gives no point and does not
        // widen the range.
        if (added) {
            series.minTimestamp = std::min(series.minTimestamp, x);
            series.maxTimestamp = std::max(series.maxTimestamp, x);
        }
    }
    return series;
}

ChartSeries chartSeries(const std::vector<MeasurementRecord>& records, std::int32_t daysAgo,
                        const platform::foundation::TimeAndPlace& at)
{
    ChartAggregator aggregator(daysAgo, at);
    for (const auto& record : records)
        aggregator.add(record);
    return aggregator.finish();
}

PeriodSummary periodSummary(const std::vector<MeasurementRecord>& records)
{
    PeriodSummary summary;
    const auto add = [](PeriodFigures& figures, double value) {
        if (!(value > 0))
            return;
        // The first value is taken as it is, since the initial 0 would otherwise stay the lowest.
        figures.lowest = figures.count == 0 ? value : std::min(figures.lowest, value);
        figures.highest = figures.count == 0 ? value : std::max(figures.highest, value);
        // Holds the sum until the division at the end: 60, 0 and 80 give 140 over 2, so 70.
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
