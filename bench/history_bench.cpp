/*
 * Times the history store's append, full read and filtered query, and the aggregation that turns
 * records into a chart series. Benchmarks of the store first fill a fresh data directory through
 * replaceAll, outside the timed loop. The made-up records are dated back from a fixed moment, and
 * the queries and aggregations are given a clock standing at that same moment.
 */
#include "bench/BenchDataDirectory.h"
#include "history/ChartAggregation.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/TimeAndPlace.h"
#include "platform/foundation/DeviceLocale.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace lumitra;
using bench::BenchDataDirectory;


// Both the record dates and the clock in kFixed hang on this value. With the real time instead,
// the last 90 days would move away from the records and the queries would find fewer and fewer.
const platform::foundation::Instant kNow = platform::foundation::instantFromSeconds(1710945000); // 2024-03-20 14:30 UTC

// `count` records spread evenly over the three years before now, with
// labels cycling through the seven flags.
std::vector<history::MeasurementRecord> history(int count)
{
    std::vector<history::MeasurementRecord> records;
    records.reserve(static_cast<size_t>(count));
    const double span = 3 * 365 * 86400.0;
    for (int i = 0; i < count; ++i) {
        // Oldest first: record 0 is the full 1,095 days old and the last one span / count, about
        // 2.6 hours for 10,000 records. No record falls on kNow itself.
        const double age = span * (1.0 - static_cast<double>(i) / count);
        history::MeasurementRecord record;
        record.heartrate = 60 + i % 40;
        // Every fifth record has an SpO2 of 0; the others go through 94 to 99.
        record.spo2 = i % 5 == 0 ? 0.0 : 94 + i % 6;
        // Three years are about 9.5e13 microseconds, which needs the 64-bit integer.
        record.date = kNow - std::chrono::microseconds(static_cast<std::int64_t>(age * 1e6));
        record.labels[static_cast<size_t>(i % 7)] = true;
        records.push_back(record);
    }
    return records;
}

// The moment and place the benchmarks are timed at.
const platform::foundation::TimeAndPlace kFixed{platform::foundation::Clock::fixedAt(kNow),
                                                platform::foundation::DeviceLocale{"en_US", "Europe/Berlin"}};

void BM_AppendRecord(benchmark::State& state)
{
    BenchDataDirectory directory;
    history::HistoryStore store(directory.defaults());
    store.replaceAll(history(static_cast<int>(state.range(0))));
    history::MeasurementRecord record;
    record.heartrate = 60;
    record.spo2 = 97;
    record.date = kNow;
    for (auto _ : state) {
        // Each append makes the store longer. The fixed 200 iterations keep that growth small, to
        // at most 1,200 records from 1,000, so the result still stands for the size in the
        // argument.
        benchmark::DoNotOptimize(store.append(record));
        // The date stays the same, so the heart rate, 60 to 259, is what tells the appended
        // records apart.
        ++record.heartrate;
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AppendRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReadHistory(benchmark::State& state)
{
    BenchDataDirectory directory;
    history::HistoryStore store(directory.defaults());
    store.replaceAll(history(static_cast<int>(state.range(0))));
    std::string problem;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.records(problem));
}
BENCHMARK(BM_ReadHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Last3MonthsForLabel(benchmark::State& state)
{
    BenchDataDirectory directory;
    history::HistoryStore store(directory.defaults());
    // About 822 of 10,000 records fall into 90 days, and one record in seven carries a given
    // label, so the query should find some 117.
    store.replaceAll(history(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.recordsWith(3, 90, kFixed));
}
BENCHMARK(BM_Last3MonthsForLabel)->Arg(10000)->Unit(benchmark::kMillisecond);

// The aggregation alone, over a list in memory as the chart screen has it.
void BM_ChartSeries(benchmark::State& state)
{
    // The whole list is passed for the 90-day period too, so the aggregation has to deal with the
    // older records itself. In BM_ChartFor3Months the store has already narrowed the list.
    const std::vector<history::MeasurementRecord> records = history(static_cast<int>(state.range(0)));
    const auto period = static_cast<std::int32_t>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(history::chartSeries(records, period, kFixed));
}
BENCHMARK(BM_ChartSeries)->Args({10000, -1})->Args({10000, 90})->Unit(benchmark::kMillisecond);

// What the chart screen does on a change of period: query, then aggregate.
void BM_ChartFor3Months(benchmark::State& state)
{
    BenchDataDirectory directory;
    history::HistoryStore store(directory.defaults());
    store.replaceAll(history(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(history::chartSeries(store.recordsWith(-1, 90, kFixed), 90, kFixed));
}
BENCHMARK(BM_ChartFor3Months)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
