// What `lumitra evaluate` does in its own process around the measurements:
// reading the recordings before the workers start, taking their results
// while they run, and the report after they end. Files are made up here in
// the shape of the UW oximetry layout (a trace of 32,728 frames, a reference
// of 1,091 rows and 50 columns).
#include "bench/AllocationCounter.h"
#include "evaluation/EvaluationOutput.h"
#include "evaluation/EvaluationSummary.h"
#include "evaluation/GroundTruthCsv.h"
#include "evaluation/RecordingResult.h"
#include "platform/media/TraceFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace lumitra;

std::string traceCsv(int frames)
{
    std::string text = "R,G,B\n";
    char row[128];
    for (int i = 0; i < frames; ++i) {
        std::snprintf(row, sizeof row, "%.15f,%.14f,%.15f\n", 40.0 + (i % 97) / 97.0, 89.0 + (i % 89) / 89.0,
                      49.0 + (i % 83) / 83.0);
        text += row;
    }
    return text;
}

std::string uwReferenceCsv(int rows)
{
    std::string text = "\xEF\xBB\xBFTime,SpO2 1,SpO2 2,SpO2 3,SpO2 4,SpO2 5,Pulse 1,Pulse 2,Pulse 3,Pulse 4,Pulse 5";
    for (int column = 11; column < 45; ++column)
        text += ",Other " + std::to_string(column);
    text += ",,,,,\n";
    for (int i = 0; i < rows; ++i) {
        text += " 09:25:02,97.4,97,0,98,98,57,57,0,58,57";
        for (int column = 11; column < 45; ++column)
            text += column % 7 == 0 ? ",            AS AO" : ",1.54";
        text += ",,,,,\n";
    }
    return text;
}

evaluation::RecordingResult someResult(int index)
{
    evaluation::RecordingResult result;
    result.recording = "100001.csv@" + std::to_string(index * 5) + "s";
    result.file = "../shared/data/uw-oximetry/ppg/100001.csv";
    result.layout = "uw-oximetry";
    result.startSecond = index * 5;
    result.outcome = "finished";
    result.seconds = 41.866667;
    result.heartrate = {true, true, 71.95066070556641, 72.0, 10, false, 12.4, 41.8, ""};
    result.spo2 = {true, true, 96.99478149414062, 97.0, 14, false, 6.0, 41.8, ""};
    result.hrv = evaluation::EvaluatedHrv{41.2, 33.1, 40, 2, std::nullopt, std::nullopt, 0, 2.0, 41.8};
    return result;
}

void countAllocations(benchmark::State& state, long long before)
{
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_parseTraceCsv(benchmark::State& state)
{
    const auto text = traceCsv(32728);
    std::string error;
    const long long before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::media::parseTraceCsv(text, "ppg/100001.csv", error));
    countAllocations(state, before);
}
BENCHMARK(BM_parseTraceCsv)->Unit(benchmark::kMillisecond);

void BM_parseGroundTruthCsv(benchmark::State& state)
{
    const auto text = uwReferenceCsv(1091);
    std::string error;
    const long long before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluation::parseGroundTruthCsv(text, "gt/100001.csv", {"SpO2 2", "Pulse 2"}, true, error));
    countAllocations(state, before);
}
BENCHMARK(BM_parseGroundTruthCsv)->Unit(benchmark::kMillisecond);

// One result as a worker hands it back, taken up by the parent.
void BM_resultFromWorkerLine(benchmark::State& state)
{
    const std::string line = someResult(3).toJson().dump();
    const long long before = bench::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluation::RecordingResult::fromJson(nlohmann::json::parse(line)));
    countAllocations(state, before);
}
BENCHMARK(BM_resultFromWorkerLine)->Unit(benchmark::kMicrosecond);

// The summary and the whole `--json` report of 1,143 measurements: the
// report's tree, and its text.
void BM_jsonReport(benchmark::State& state)
{
    std::vector<evaluation::RecordingResult> results;
    for (int i = 0; i < 1143; ++i)
        results.push_back(someResult(i));
    const bool text = state.range(0) != 0;
    const auto tree = evaluation::evaluationJson(evaluation::summarize(results), results);
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        if (text)
            benchmark::DoNotOptimize(tree.dump(2));
        else
            benchmark::DoNotOptimize(evaluation::evaluationJson(evaluation::summarize(results), results));
    }
    countAllocations(state, before);
    state.SetLabel(text ? "text" : "tree");
}
BENCHMARK(BM_jsonReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
