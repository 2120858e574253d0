// `lumitra evaluate`: every recording under the given paths replayed through
// the whole measurement and compared with its reference; `--sweep` searches
// the tuning values with held-out folds.
#include "cli/Command.h"
#include "cli/EvaluateProgress.h"
#include "cli/NumberArguments.h"
#include "cli/SharedOptions.h"
#include "cli/SweepCommand.h"
#include "cli/VideoOpener.h"
#if LUMITRA_HANDS_OVER
#include "cli/HandOver.h"
#endif
#include "evaluation/BatchEvaluation.h"
#include "evaluation/EstimatorWarmUp.h"
#include "evaluation/EvaluationOutput.h"
#include "evaluation/HrvFolds.h"
#include "evaluation/RecordingFinder.h"
#include "evaluation/WorkerPool.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"

#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    "usage: lumitra evaluate PATH... [--json] [--csv FILE] [--reference SPO2COL,PULSECOL]\n"
    "                        [--only hr|spo2] [--limit SECONDS] [--every SECONDS]\n"
    "                        [--rate HZ] [--jobs N] [shared options]\n"
    "       lumitra evaluate --sweep PATH... [--folds K] [--grid FILE] [--jobs N] [--json]\n"
    "       lumitra evaluate --hrv-folds PATH... [--folds K] [--every SECONDS] [--json]\n"
    "\n"
    "Replays every recording found under the paths through the whole measurement\n"
    "(start-up settings, START at time 0, the 2 s countdown, both estimators,\n"
    "acceptance) on a virtual clock, and compares the final values with the\n"
    "recording's reference: the median of the reference readings over the seconds\n"
    "that went into each final value. Each measurement stores its result in a\n"
    "fresh store of its own, in memory: the user's history and health data are\n"
    "never touched.\n"
    "\n"
    "Recordings found (folders are searched recursively):\n"
    "  signal_N.npy + label_N.npy   MTHS: mean R,G,B at 30 fps; HR and SpO2 once a second\n"
    "  ppg/ID.csv + gt/ID.csv       UW oximetry: R,G,B at 30 fps; readings once a second\n"
    "  NN/PPG.csv + NN/RR.txt       Welltory: time,R,G,B from phones; a chest strap's\n"
    "                               RR intervals (ms), the heart rate each second and\n"
    "                               the beat-to-beat variability (\"hrv\") from them\n"
    "  NAME.EXT + NAME.reference.csv  your own video (.mp4 .mov .m4v .avi .mkv .webm) or\n"
    "                               trace (.csv R,G,B or time,R,G,B, or .npy N x 3) with\n"
    "                               its ground truth:\n"
    "                               a CSV with a header row, one row a second from the\n"
    "                               recording's start, columns \"SpO2\" and/or \"Pulse\"\n"
    "\n"
    "  --json              print one JSON object: {\"summary\", \"recordings\"}\n"
    "  --csv FILE          also write one row per measurement to FILE\n"
    "  --reference S,P     the ground-truth columns holding SpO2 and pulse\n"
    "                      (default \"SpO2 2,Pulse 2\" for UW, \"SpO2,Pulse\" for your own)\n"
    "  --only hr|spo2      measure only one of the two\n"
    "  --limit SECONDS     tap STOP this long after START (default 60; 0: no limit)\n"
    "  --every SECONDS     also start a measurement every SECONDS into long traces,\n"
    "                      while --limit seconds remain (default: only at the start)\n"
    "  --rate HZ           frame rate of your own traces without times (default 30)\n"
    "  --jobs N            measurements run in N processes at once\n"
    "  --sweep             search the tuning values instead (see docs/accuracy.md):\n"
    "  --folds K           held-out folds of the sweep (default 5)\n"
    "  --grid FILE         the sweep's candidate values as JSON (default: built in)\n"
    "  --hrv-folds         choose the beat timer's way on held-out folds, against the\n"
    "                      strap's intervals, and report the held-out variability\n"
    "\n"
    "exit codes: 0 all recordings measured, 1 some could not be read or measured,\n"
    "2 bad usage or nothing to evaluate.\n";

int usageError(const std::string& message) { return cli::usageError("evaluate", message); }

bool parseReferenceColumns(const std::string& text, ReferenceColumns& columns)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return false;
    columns.spo2 = text.substr(0, comma);
    columns.heartrate = text.substr(comma + 1);
    return !columns.spo2.empty() && !columns.heartrate.empty();
}

bool parseCount(const std::string& text, long long least, long long& value)
{
    return parseInteger(text, value) && value >= least;
}

// The terminal shows warnings and errors only; each of thousands of
// measurements would otherwise fill the system log.
void quietLog(bool verbose)
{
    Log::removeAllSinks();
    Log::addSink(makeStandardErrorSink(verbose ? LogLevel::Debug : LogLevel::Warning));
    Log::setLevel(verbose ? LogLevel::Debug : LogLevel::Warning);
}

int run(AppContext& context, const std::vector<std::string>& args)
{
    std::vector<std::filesystem::path> paths;
    bool json = false, sweep = false, hrvFolds = false;
    std::optional<std::string> csvFile, gridFile;
    RecordingFinderOptions finder;
    EvaluationOptions evaluation;
    MeasurementPlanOptions planning;
    long long jobs = WorkerPool::defaultJobs(), folds = 5;
    bool foldsGiven = false;
    SharedOptions shared;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const auto value = [&]() -> const std::string& { return args[++i]; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kSharedOptionsHelp, stdout);
            return kExitOk;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--sweep") {
            sweep = true;
        } else if (arg == "--hrv-folds") {
            hrvFolds = true;
        } else if (arg == "--csv" && hasValue) {
            csvFile = value();
        } else if (arg == "--grid" && hasValue) {
            gridFile = value();
        } else if (arg == "--reference" && hasValue) {
            ReferenceColumns columns;
            if (!parseReferenceColumns(value(), columns))
                return usageError("--reference takes two column names separated by a comma, e.g. \"SpO2 2,Pulse 2\"");
            finder.referenceColumns = columns;
        } else if (arg == "--only" && hasValue) {
            const std::string& which = value();
            if (!parseOnlyChoice(which, evaluation.runHeartrate, evaluation.runSpo2))
                return usageError("--only takes hr or spo2, not '" + which + "'");
        } else if (arg == "--limit" && hasValue) {
            if (!parseNumberWithin(value(), 0, kLongestSeconds, evaluation.limitSeconds))
                return usageError(std::string("--limit needs a number of seconds ") + kSecondsRange + " (0: no limit)");
        } else if (arg == "--every" && hasValue) {
            long long every = 0;
            if (!parseCount(value(), 1, every) || every > 86400)
                return usageError("--every needs a whole number of seconds, at least 1");
            planning.everySeconds = static_cast<int>(every);
        } else if (arg == "--rate" && hasValue) {
            if (!parseNumberWithin(value(), kLowestRate, kHighestRate, finder.ownTraceRate))
                return usageError(std::string("--rate needs a number of frames a second ") + kRateRange);
        } else if (arg == "--jobs" && hasValue) {
            if (!parseCount(value(), 1, jobs) || jobs > 64)
                return usageError("--jobs needs a number from 1 to 64");
        } else if (arg == "--folds" && hasValue) {
            if (!parseCount(value(), 2, folds) || folds > 100)
                return usageError("--folds needs a number from 2 to 100");
            foldsGiven = true;
        } else if (!arg.starts_with("--")) {
            paths.emplace_back(arg);
        } else {
            if (const auto rejected = shared.takeOrReject(args, i, "evaluate"))
                return *rejected;
        }
    }
    if (paths.empty())
        return usageError("name at least one recording or folder");
    if (planning.everySeconds > 0 && evaluation.limitSeconds <= 0)
        return usageError("--every needs a --limit above 0");
    if (sweep && hrvFolds)
        return usageError("choose --sweep or --hrv-folds");
    if ((!sweep && gridFile) || (!sweep && !hrvFolds && foldsGiven))
        return usageError("--folds and --grid belong to --sweep (--folds also to --hrv-folds)");
    if (hrvFolds && csvFile)
        return usageError("--hrv-folds prints its own report; --csv does not apply");
    if (sweep && (csvFile || !evaluation.runHeartrate || !evaluation.runSpo2))
        return usageError("--sweep measures both sides and prints its own report; --csv and --only do not apply");
    shared.apply(context);
    quietLog(shared.verbose);
    planning.limitSeconds = evaluation.limitSeconds;

    finder.readers = static_cast<int>(jobs);
    evaluation.openVideo = videoOpener();
    finder.stopAtVideo = !evaluation.openVideo;
    // The transform is planned while the recordings are read, not after.
    std::thread warmUp(warmUpEstimators);
    FoundRecordings found = findRecordings(paths, finder);
    warmUp.join();
#if LUMITRA_HANDS_OVER
    if (found.stoppedAtVideo) {
        std::fprintf(stderr, "lumitra: %s\n", handOverToNextProgram().c_str());
        return kExitFailure;
    }
#endif
    for (const auto& problem : found.problems)
        std::fprintf(stderr, "lumitra evaluate: %s\n", problem.c_str());
    if (found.recordings.empty()) {
        std::fprintf(stderr, "lumitra evaluate: nothing to evaluate\n");
        return kExitUsage;
    }

    if (const auto failed = loadTuningSettings("evaluate"))
        return *failed;
    evaluation.deviceModelKey = Utils::platformString();
    if (hrvFolds) {
        const auto report =
            chooseBeatTimerOnFolds(found.recordings, planMeasurements(found.recordings, planning), TuningSettings::shared(),
                                   evaluation, builtInBeatTimerCandidates(), static_cast<int>(folds), static_cast<int>(jobs));
        if (json) {
            std::printf("%s\n", report.toJson().dump(2).c_str());
        } else {
            for (std::size_t fold = 0; fold < report.chosen.size(); ++fold)
                std::printf("fold %zu: %s\n", fold + 1, report.chosen[fold].c_str());
            std::printf("held out: %s", summaryText(summarize(report.heldOut)).c_str());
            std::printf("chosen on all: %s\n", report.chosenOnAll.c_str());
        }
        return found.problems.empty() ? kExitOk : kExitFailure;
    }
    if (sweep)
        return runSweep({found.recordings, planning, evaluation, static_cast<int>(jobs), static_cast<int>(folds),
                         gridFile, json, !found.problems.empty()});

    // Opened first, so that a folder that cannot be written fails before
    // the measurements rather than after them.
    std::ofstream csv;
    if (csvFile) {
        csv.open(*csvFile, std::ios::binary | std::ios::trunc);
        if (!csv) {
            std::fprintf(stderr, "lumitra evaluate: %s: cannot be written\n", csvFile->c_str());
            return kExitFailure;
        }
    }
    const auto plan = planMeasurements(found.recordings, planning);
    EvaluateProgress progress("measuring");
    const auto results = evaluatePlan(found.recordings, plan, TuningSettings::shared(), evaluation,
                                      static_cast<int>(jobs), progress.callback());
    progress.finish();
    const auto summary = summarize(results);

    bool failed = !found.problems.empty();
    for (const auto& result : results) {
        if (result.outcome == "error") {
            std::fprintf(stderr, "lumitra evaluate: %s\n", result.problem.c_str());
            failed = true;
        }
    }
    if (json)
        std::printf("%s\n", evaluationJson(summary, results).dump(2).c_str());
    else
        std::fputs(evaluationTable(summary, results).c_str(), stdout);
    if (csvFile) {
        csv << evaluationCsv(results);
        csv.close();
        if (!csv) {
            std::fprintf(stderr, "lumitra evaluate: %s: cannot be written\n", csvFile->c_str());
            return kExitFailure;
        }
    }
    return failed ? kExitFailure : kExitOk;
}

const CommandRegistration registration{{"evaluate", "measure recordings with a reference and report the accuracy", run}};

} // namespace
} // namespace lumitra::cli
