/*
 * Makes a plan of measurements in a pool of worker processes and gathers their results in plan
 * order. A worker sends its result back as JSON text, which is parsed into the slot of the same
 * index. Slots still empty at the end become "error" results, so the caller gets one result for
 * each planned measurement: with three planned and the second lost, the list is result, error,
 * result.
 */
#include "evaluation/BatchEvaluation.h"

#include "evaluation/DefaultsRecycler.h"
#include "evaluation/EstimatorWarmUp.h"
#include "evaluation/TemporaryFolder.h"
#include "evaluation/WorkerPool.h"

#include <memory>
#include <optional>

namespace lumitra::evaluation {

std::vector<RecordingResult> evaluatePlan(const std::vector<EvaluationRecording>& recordings,
                                          const std::vector<PlannedMeasurement>& plan, const tuning::TuningSettings& settings,
                                          const EvaluationOptions& options, int jobs,
                                          const std::function<void(std::size_t, std::size_t)>& progress)
{
    // Runs once before the pool starts, ahead of all the measurements.
    warmUpEstimators();
    // One folder, made here before the workers start, holds every
    // measurement's data directory.
    std::unique_ptr<TemporaryFolder> dataDirectories;
    DefaultsRecycler recycler;
    // A copy, since the caller's options are const and the recycler and folder are filled in
    // below. A recycler the caller has set is kept; otherwise `each` points at the local one,
    // which must outlive the pool's run.
    EvaluationOptions each = options;
    if (!each.defaultsRecycler)
        each.defaultsRecycler = &recycler;
    // A folder is made only when fresh data directories are wanted and the caller named no place
    // for them. Its owner is declared at function level, so it outlasts the workers.
    if (options.storeInFreshDataDirectory && options.dataDirectoriesInside.empty()) {
        dataDirectories = std::make_unique<TemporaryFolder>("lumitra-evaluate");
        each.dataDirectoriesInside = dataDirectories->path();
    }
    // Each result is read as it comes, while the workers go on: only the
    // last few are left once they end.
    std::vector<std::optional<RecordingResult>> received(plan.size());
    // The first function works in a worker process, where a write to `received` would not reach
    // this one; so it returns text, and the second function stores it here.
    WorkerPool(jobs).run(
        plan.size(),
        [&](std::size_t index) {
            // `planned.recording` is an index into `recordings` and is not checked, so the plan
            // must have been made for this same list.
            const auto& planned = plan[index];
            return evaluateMeasurement(recordings[planned.recording], planned.startSecond, settings, each)
                .toJson()
                .dump();
        },
        [&](std::size_t index, std::string line) {
            // The false turns exceptions off: text that is not valid JSON gives a value that is no
            // object, the slot stays empty, and the measurement is reported as an error below.
            const auto parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.is_object())
                received[index] = RecordingResult::fromJson(parsed);
        },
        progress);
    std::vector<RecordingResult> results;
    results.reserve(plan.size());
    for (std::size_t index = 0; index < plan.size(); ++index) {
        if (received[index]) {
            results.push_back(std::move(*received[index]));
            continue;
        }
        // What identifies the measurement comes from the plan and the recording, as nothing from
        // the worker is left to use.
        const auto& recording = recordings[plan[index].recording];
        RecordingResult lost;
        lost.recording = recording.name;
        lost.file = recording.signalFile.string();
        lost.layout = layoutName(recording.layout);
        lost.startSecond = plan[index].startSecond;
        lost.outcome = "error";
        lost.problem = recording.signalFile.string() + ": the measurement ended abnormally (its worker died)";
        results.push_back(std::move(lost));
    }
    return results;
}

} // namespace lumitra::evaluation
