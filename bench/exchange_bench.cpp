/*
 * Times writing a history as FHIR, merging a file into a stored history, importing a file whose
 * records are already there, and backing up the stores. The records are made up by one function,
 * and its offset decides whether two lists share dates. Benchmarks that need a store keep it in
 * their own BenchDataDirectory, while the exchanged files lie in the temporary folder and are
 * removed at the end.
 */
#include "bench/BenchDataDirectory.h"
#include "exchange/FhirExport.h"
#include "exchange/HistoryImport.h"
#include "exchange/HistoryJsonExport.h"
#include "exchange/StoreBackup.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using namespace lumitra;
using bench::BenchDataDirectory;

const platform::foundation::Instant kNow = platform::foundation::instantFromSeconds(1710945000);
const platform::foundation::DeviceLocale kBerlin{"en_US", "Europe/Berlin"};

// `count` records an hour apart, ending `offset` hours before now.
std::vector<history::MeasurementRecord> records(int count, int offset = 0)
{
    std::vector<history::MeasurementRecord> list;
    for (int i = count - 1; i >= 0; --i) {
        history::MeasurementRecord record;
        record.heartrate = 60 + i % 40;
        record.spo2 = 94 + i % 6;
        // Dates run oldest first in steps of two hours: three records with offset 1 lie 5, 3 and 1
        // hours before kNow. Offset 0 gives even hours and offset 1 odd ones, so the two lists
        // share no date and BM_Import can expect every incoming record to be added.
        record.date = kNow - std::chrono::hours(2 * i + offset);
        record.labels[static_cast<size_t>(i % 7)] = true;
        list.push_back(record);
    }
    return list;
}

void storeHistory(history::UserDefaults& defaults, const std::vector<history::MeasurementRecord>& records)
{
    history::HistoryStore(defaults).replaceAll(records);
}

void BM_FhirExport(benchmark::State& state)
{
    const auto history = records(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(exchange::fhirExportOfRecords(history, kBerlin).text);
}
BENCHMARK(BM_FhirExport)->Arg(10000)->Unit(benchmark::kMillisecond);

// 10,000 records of a JSON or FHIR file merged into a history of 10,000
// others, interleaved by date; then the same file again, which adds nothing.
void BM_Import(benchmark::State& state)
{
    BenchDataDirectory directory;
    const bool fhir = state.range(1) != 0;
    const auto incoming = records(static_cast<int>(state.range(0)), 1);
    const auto file = std::filesystem::temp_directory_path() / "lumitra-bench-import.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the import reads it. The FHIR text is parsed and dumped again to drop its line breaks
    // and indentation; ordered_json keeps the order of the keys.
    std::ofstream(file) << (fhir ? nlohmann::ordered_json::parse(exchange::fhirExportOfRecords(incoming, kBerlin).text).dump() : exchange::historyJsonExport(incoming, kBerlin));
    const auto stored = records(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the history back to the stored records without timing it. Otherwise a second round
        // would meet the records the first one had added.
        storeHistory(directory.defaults(), stored);
        state.ResumeTiming();
        const auto result = exchange::importHistoryFile(directory.defaults(), file, {}, kBerlin);
        if (result.added != incoming.size())
            state.SkipWithError("not every record was added");
    }
    std::filesystem::remove(file);
    state.SetLabel(fhir ? "FHIR" : "JSON");
}
BENCHMARK(BM_Import)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_ImportAgain(benchmark::State& state)
{
    BenchDataDirectory directory;
    const auto history = records(static_cast<int>(state.range(0)));
    const auto file = std::filesystem::temp_directory_path() / "lumitra-bench-again.json";
    std::ofstream(file) << exchange::historyJsonExport(history, kBerlin);
    // The store holds the very records of the file, so there is no need to reset it between
    // rounds.
    storeHistory(directory.defaults(), history);
    for (auto _ : state)
        benchmark::DoNotOptimize(exchange::importHistoryFile(directory.defaults(), file, {}, kBerlin));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportAgain)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state)
{
    BenchDataDirectory directory;
    storeHistory(directory.defaults(), records(static_cast<int>(state.range(0))));
    const auto file = std::filesystem::temp_directory_path() / "lumitra-bench.backup";
    // Finding the store files is timed along with the backup. The rounds write to the same path,
    // so later ones find the file of the round before.
    for (auto _ : state)
        if (!exchange::backupStores(exchange::storeFilesIn(directory.path()), file).succeeded)
            state.SkipWithError("backup failed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_Backup)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
