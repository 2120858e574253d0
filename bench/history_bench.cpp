#include "bench/BenchDataDirectory.h"
#include "history/ChartAggregation.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "platform/store/DataDirectory.h"
#include "platform/foundation/DeviceLocale.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace lumitra;
using bench::BenchDataDirectory;


const Instant kNow = instantFromSeconds(1710945000); // 2024-03-20 14:30 UTC

// `count` records spread evenly over the three years before now, with
// labels cycling through the seven flags.
StoreValue::List history(int count)
{
    StoreValue::List records;
    records.reserve(static_cast<size_t>(count));
    const double span = 3 * 365 * 86400.0;
    for (int i = 0; i < count; ++i) {
        StoreValue::List labels = MeasurementRecord::noLabels();
        labels[static_cast<size_t>(i % 7)] = StoreValue(true);
        const double age = span * (1.0 - static_cast<double>(i) / count);
        records.push_back(MeasurementRecord::make(60 + i % 40, i % 5 == 0 ? 0.0 : 94 + i % 6,
                                                  kNow - std::chrono::microseconds(static_cast<std::int64_t>(age * 1e6)),
                                                  std::move(labels)));
    }
    return records;
}

struct FixedTime {
    FixedTime()
    {
        Clock::setFixed(kNow);
        DeviceLocale::setOverride(DeviceLocale{"en_US", "Europe/Berlin"});
    }
    ~FixedTime()
    {
        Clock::setFixed(std::nullopt);
        DeviceLocale::setOverride(std::nullopt);
    }
};

void BM_AppendRecord(benchmark::State& state)
{
    BenchDataDirectory directory;
    Utils::setValues(directory.defaults(), history(static_cast<int>(state.range(0))));
    double heartrate = 60;
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::saveHeartrate(directory.defaults(), heartrate++, 97, kNow));
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AppendRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReadHistory(benchmark::State& state)
{
    BenchDataDirectory directory;
    Utils::setValues(directory.defaults(), history(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::getValues(directory.defaults()));
}
BENCHMARK(BM_ReadHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Last3MonthsForLabel(benchmark::State& state)
{
    BenchDataDirectory directory;
    const FixedTime fixed;
    Utils::setValues(directory.defaults(), history(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::getLast3MonthsForLabel(directory.defaults(), 3));
}
BENCHMARK(BM_Last3MonthsForLabel)->Arg(10000)->Unit(benchmark::kMillisecond);

// The aggregation alone, over a list in memory as the chart screen has it.
void BM_MakeChartDataSets2(benchmark::State& state)
{
    const FixedTime fixed;
    const StoreValue::List records = history(static_cast<int>(state.range(0)));
    const auto period = static_cast<std::int32_t>(state.range(1));
    StoreValue::List copy;
    for (auto _ : state) {
        // Copying in (and freeing the last copy) is not the aggregation's work.
        state.PauseTiming();
        copy = records;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Utils::makeChartDataSets2(copy, period));
    }
}
BENCHMARK(BM_MakeChartDataSets2)->Args({10000, -1})->Args({10000, 90})->Unit(benchmark::kMillisecond);

// What the chart screen does on a change of period: query, then aggregate.
void BM_ChartFor3Months(benchmark::State& state)
{
    BenchDataDirectory directory;
    const FixedTime fixed;
    Utils::setValues(directory.defaults(), history(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        StoreValue::List records = Utils::getLast3MonthsForLabel(directory.defaults(), -1);
        benchmark::DoNotOptimize(Utils::makeChartDataSets2(records, 90));
    }
}
BENCHMARK(BM_ChartFor3Months)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
