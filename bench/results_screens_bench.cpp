// The results list's opening and the charts' redraw over 10,000 records,
// offscreen: targets 100 ms to open the list and 50 ms a redraw.
#if LUMITRA_BENCH_WITH_QT

#include "bench/BenchDataDirectory.h"
#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "platform/foundation/TimeAndPlace.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/ui/qt/SegmentedControl.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace lumitra;

const platform::foundation::Instant kNow = platform::foundation::instantFromSeconds(1710945000); // 2024-03-20 14:30 UTC

void ensureApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumitra_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // kept: Qt's caches outlive the benchmarks
}

// `count` records over the three years before now, with cycling labels,
// stored in a fresh data directory.
class StoredHistory {
public:
    explicit StoredHistory(int count)
    {
        std::vector<history::MeasurementRecord> records;
        const double span = 3 * 365 * 86400.0;
        for (int i = 0; i < count; ++i) {
            const double age = span * (1.0 - static_cast<double>(i) / count);
            history::MeasurementRecord record;
            record.heartrate = 60 + i % 40;
            record.spo2 = i % 5 == 0 ? 0.0 : 94 + i % 6;
            record.date = kNow - std::chrono::microseconds(static_cast<std::int64_t>(age * 1e6));
            record.labels[static_cast<size_t>(i % 7)] = true;
            records.push_back(record);
        }
        history::HistoryStore(directory_.defaults()).replaceAll(records);
    }
    // The moment and place the screens are timed at.
    const platform::foundation::TimeAndPlace at{platform::foundation::Clock::fixedAt(kNow),
                                                platform::foundation::DeviceLocale{"en_US", "Europe/Berlin"}};

    history::UserDefaults& defaults() { return directory_.defaults(); }

private:
    bench::BenchDataDirectory directory_;
};

// Load, lay out and draw the first picture of the list.
void BM_ResultsScreenOpen(benchmark::State& state)
{
    ensureApplication();
    StoredHistory history(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto screen = std::make_unique<app::ResultsScreen>(history.defaults(), nullptr, nullptr, nullptr, std::string(), platform::ui::Palette::light(), history.at);
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        screen->aboutToShow(false);
        const QPixmap picture = screen->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultsScreenOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

// Select, aggregate, hand both charts their data and draw the screen.
void BM_ChartsRedraw(benchmark::State& state)
{
    ensureApplication();
    StoredHistory history(10000);
    app::ResultsChartScreen screen(history.defaults(), platform::ui::Palette::light(), history.at);
    screen.resize(375, 667);
    screen.buildIfNeeded();
    screen.show();
    screen.aboutToShow(false);
    screen.elements().segmentPeriod->setSelectedSegmentIndex(static_cast<int>(state.range(0)));
    screen.tapSegmentPeriod();
    for (auto _ : state) {
        screen.showChartData();
        const QPixmap picture = screen.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_ChartsRedraw)->DenseRange(0, 3)->ArgName("period")->Unit(benchmark::kMillisecond);

} // namespace

#endif
