// `lumitra evaluate`: every recording under the given paths replayed through
// the whole measurement and compared with its reference; `--sweep` searches
// the tuning values with held-out folds.
#include "cli/Command.h"
#include "cli/OutputFiles.h"
#include "cli/StandardStreams.h"
#include "lifecycle/AppContext.h"
#include "cli/EvaluateProgress.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"
#include "cli/SweepCommand.h"
#include "cli/MediaModule.h"
#include "cli/Modules.h"
#include "evaluation/BatchEvaluation.h"
#include "evaluation/EstimatorWarmUp.h"
#include "evaluation/EvaluationOutput.h"
#include "evaluation/HeldOutSpo2.h"
#include "evaluation/HrvFolds.h"
#include "evaluation/RecordingFinder.h"
#include "evaluation/ReferenceLag.h"
#include "evaluation/WorkerPool.h"
#include "exchange/ExportFile.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Translation.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    N_("usage: lumitra evaluate PATH... [--json] [--csv FILE] [--reference SPO2COL,PULSECOL]\n"
    "                        [--only hr|spo2] [--limit SECONDS] [--every SECONDS]\n"
    "                        [--rate HZ] [--jobs N] [--folds K] [--calibrate-first SECONDS]\n"
    "                        [--reference-lag SECONDS|folds] [shared options]\n"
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
    "The SpO2 figures sit beside a baseline on held-out folds of the subjects (the\n"
    "sweep's folds): the mean reference of the other folds' measurements shown as a\n"
    "constant, scored on the same measurements.\n"
    "\n"
    "The sweep also scores each held-out fold against the reference moved later by\n"
    "the lag (0-10 s, each data set's own) under which the heart rates its values\n"
    "show on the other folds are nearest their references; the plain figures stay\n"
    "the headline, and the lag chooses no value.\n"
    "\n");

constexpr const char* kExitCodes = N_(
    "\n"
    "exit codes: 0 all recordings measured, 1 some could not be read or measured,\n"
    "2 bad usage or nothing to evaluate.\n");

// The qualified call reaches the shared function with two arguments, which this one in the inner
// namespace hides from unqualified calls.
int usageError(const std::string& message) { return cli::usageError("evaluate", message); }

// Takes exactly one comma with text on both sides: "SpO2 2,Pulse 2" gives the columns "SpO2 2" and
// "Pulse 2", while "SpO2", "SpO2," and "a,b,c" are refused. Spaces are kept, since column names
// may contain them.
bool parseReferenceColumns(const std::string& text, evaluation::ReferenceColumns& columns)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return false;
    columns.spo2 = text.substr(0, comma);
    columns.heartrate = text.substr(comma + 1);
    return !columns.spo2.empty() && !columns.heartrate.empty();
}

// A number below `least` is already stored in `value` when this returns false, so a caller must
// not go on with it. The handlers below answer with a usage error, which ends the run.
bool parseCount(const std::string& text, long long least, long long& value)
{
    return parseInteger(text, value) && value >= least;
}

// The terminal shows warnings and errors only; each of thousands of
// measurements would otherwise fill the system log.
void quietLog(lifecycle::AppContext& context, bool verbose)
{
    using platform::foundation::LogLevel;
    const LogLevel least = verbose ? LogLevel::Debug : LogLevel::Warning;
    context.routeLog(platform::foundation::makeStandardErrorSink(least), least);
}

// Filled by the handlers in readOptions, then completed by run, which adds the limit for planning,
// the number of readers, the video opener and the device row before the work starts.
struct Options {
    std::vector<std::filesystem::path> paths;
    bool json = false, sweep = false, hrvFolds = false;
    std::optional<std::string> csvFile, gridFile;
    bool force = false;
    evaluation::RecordingFinderOptions finder;
    evaluation::EvaluationOptions evaluation;
    evaluation::MeasurementPlanOptions planning;
    // Held as long long because parseCount writes into them. The handlers cap given values at 64
    // jobs and 100 folds, so the later casts to int lose nothing. The 5 is repeated in the help
    // text of --folds.
    long long jobs = evaluation::WorkerPool::defaultJobs(), folds = 5;
    std::optional<double> calibrateFirst;
    // The reference moved this much later; "folds": chosen on the other folds.
    std::optional<double> referenceLag;
    // Setting this does not clear referenceLag. If the option was given once with a number and
    // once with "folds", evaluate looks at this flag first and the number is not used.
    bool referenceLagOnFolds = false;
    SharedOptions shared;
};

// The options that only go with others.
Outcome checkTogether(const Options& options)
{
    const bool sweep = options.sweep, hrvFolds = options.hrvFolds;
    if (options.paths.empty())
        return usageError(_("name at least one recording or folder"));
    // Measurements are started while --limit seconds of trace remain, and a limit of 0 means no
    // limit, which leaves no length to plan with.
    if (options.planning.everySeconds > 0 && options.evaluation.limitSeconds <= 0)
        return usageError(_("--every needs a --limit above 0"));
    if (sweep && hrvFolds)
        return usageError(_("choose --sweep or --hrv-folds"));
    if (!sweep && options.gridFile)
        return usageError(_("--grid belongs to --sweep"));
    // The later stages rely on these checks: evaluate simulates the calibration without looking
    // again at whether SpO2 was measured or whether later measurements were planned.
    if (options.calibrateFirst) {
        if (sweep || hrvFolds || !options.evaluation.runSpo2)
            return usageError(_("--calibrate-first replays an SpO2 calibration; it does not go with --sweep, "
                              "--hrv-folds or --only hr"));
        if (options.planning.everySeconds <= 0)
            return usageError(_("--calibrate-first needs --every: it scores the measurements started after the "
                              "calibration"));
        // With the default limit of 60 seconds, --calibrate-first 60 passes and --calibrate-first
        // 90 is refused, as the measurement started at time 0 would end before the calibration
        // seconds do.
        if (*options.calibrateFirst > options.evaluation.limitSeconds)
            return usageError(_("--calibrate-first needs at most --limit seconds: the first measurement must cover them"));
    }
    if ((options.referenceLag || options.referenceLagOnFolds) && (sweep || hrvFolds))
        return usageError(_("--reference-lag goes with the plain evaluation, not --sweep or --hrv-folds"));
    // The CSV on standard output is fine without --json, because evaluate then moves the table to
    // standard error; JSON has no such way out.
    if (options.json && options.csvFile && isStandardStream(*options.csvFile))
        return usageError(_("--json and --csv - would both go to standard output; name a file for the CSV"));
    if (hrvFolds && options.csvFile)
        return usageError(_("--hrv-folds prints its own report; --csv does not apply"));
    // --only is seen here through the side it switched off, as the choice itself is not stored.
    if (sweep && (options.csvFile || !options.evaluation.runHeartrate || !options.evaluation.runSpo2))
        return usageError(_("--sweep measures both sides and prints its own report; --csv and --only do not apply"));
    return std::nullopt;
}

// Returns an exit code when the run should end here, and an empty result when the options are
// complete and agree with each other.
Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    // The handlers write straight into `options` through references, so it must outlive the parse.
    // A value refused halfway can leave it partly filled, which does no harm because the caller
    // then returns.
    OptionTable table("evaluate", {
        {"--json", "", N_("print one JSON object: {\"summary\", \"recordings\"}"), setTrue(options.json)},
        {"--csv", N_("FILE"), N_("also write one row per measurement to FILE ('-': standard\noutput, and the table to standard error)"), keep(options.csvFile)},
        forceOption(options.force),
        {"--reference", N_("S,P"),
         N_("the ground-truth columns holding SpO2 and pulse\n"
         "(default \"SpO2 2,Pulse 2\" for UW, \"SpO2,Pulse\" for your own)"),
         [&](const std::string& text) -> Outcome {
             // Parsed into a local first, so that refused text does not leave half a pair of
             // column names in the finder's options.
             evaluation::ReferenceColumns columns;
             if (!parseReferenceColumns(text, columns))
                 return usageError(_("--reference takes two column names separated by a comma, e.g. \"SpO2 2,Pulse 2\""));
             options.finder.referenceColumns = columns;
             return std::nullopt;
         }},
        {"--only", N_("hr|spo2"), N_("measure only one of the two"),
         [&](const std::string& which) -> Outcome {
             if (!parseOnlyChoice(which, options.evaluation.runHeartrate, options.evaluation.runSpo2))
                 return usageError(withValues(_("--only takes hr or spo2, not '%1'"), {which}));
             return std::nullopt;
         }},
        {"--limit", N_("SECONDS"),
         N_("the time allowed after START (default 60; 0: no limit); a heart\n"
         "rate with the 11 estimates of its median then finishes with them"),
         [&](const std::string& seconds) -> Outcome {
             if (!parseNumberWithin(seconds, 0, kLongestSeconds, options.evaluation.limitSeconds))
                 return usageError(withValues(_("--limit needs a number of seconds %1 (0: no limit)"), {_(kSecondsRange)}));
             return std::nullopt;
         }},
        {"--every", N_("SECONDS"),
         N_("also start a measurement every SECONDS into long traces,\n"
         "while --limit seconds remain (default: only at the start)"),
         [&](const std::string& seconds) -> Outcome {
             long long every = 0;
             if (!parseCount(seconds, 1, every) || every > 86400)
                 return usageError(_("--every needs a whole number of seconds, at least 1"));
             // The value lies between 1 and 86400 here, so the cast to int is exact.
             options.planning.everySeconds = static_cast<int>(every);
             return std::nullopt;
         }},
        {"--rate", N_("HZ"), N_("frame rate of your own traces without times (default 30)"),
         [&](const std::string& rate) -> Outcome {
             if (!parseNumberWithin(rate, kLowestRate, kHighestRate, options.finder.ownTraceRate))
                 return usageError(withValues(_("--rate needs a number of frames a second %1"), {_(kRateRange)}));
             return std::nullopt;
         }},
        {"--jobs", N_("N"), N_("measurements run in N processes at once"),
         [&](const std::string& count) -> Outcome {
             // The count goes directly into options.jobs, and the upper bound is tested on the
             // stored value.
             if (!parseCount(count, 1, options.jobs) || options.jobs > 64)
                 return usageError(_("--jobs needs a number from 1 to 64"));
             return std::nullopt;
         }},
        {"--sweep", "", N_("search the tuning values instead (see docs/accuracy.md):"), setTrue(options.sweep)},
        {"--folds", N_("K"), N_("held-out folds of the subjects, for the sweep and the\n"
                         "SpO2 baseline (default 5)"),
         [&](const std::string& count) -> Outcome {
             // Two is the least that works: with a single fold there would be no other folds to
             // choose values or take a baseline from.
             if (!parseCount(count, 2, options.folds) || options.folds > 100)
                 return usageError(_("--folds needs a number from 2 to 100"));
             return std::nullopt;
         }},
        {"--calibrate-first", N_("SECONDS"),
         N_("replay an SpO2 calibration: the reference's median over the first\n"
         "SECONDS is the reading typed in, the measurement from the start is\n"
         "calibrated with it, the ones started after are scored"),
         [&](const std::string& seconds) -> Outcome {
             double value = 0;
             if (!parseNumberWithin(seconds, 1, kLongestSeconds, value))
                 return usageError(_("--calibrate-first needs a number of seconds from 1 to 86400"));
             options.calibrateFirst = value;
             return std::nullopt;
         }},
        {"--reference-lag", N_("SECONDS|folds"),
         N_("also score against the reference moved SECONDS later (an oximeter\n"
         "trails the camera); folds: each fold's lag (0-10 s) chosen on the\n"
         "other folds' heart rates"),
         [&](const std::string& text) -> Outcome {
             // The word is tested before the number parser sees the text, which would refuse it.
             if (text == "folds") {
                 options.referenceLagOnFolds = true;
                 return std::nullopt;
             }
             double value = 0;
             // A negative number is allowed and moves the reference earlier instead of later.
             if (!parseNumberWithin(text, -60, 60, value))
                 return usageError(_("--reference-lag needs a number of seconds from -60 to 60, or \"folds\""));
             options.referenceLag = value;
             return std::nullopt;
         }},
        {"--grid", N_("FILE"), N_("the sweep's candidate values as JSON (default: built in;\n'-': standard input)"), keep(options.gridFile)},
        {"--hrv-folds", "",
         N_("choose the beat timer's way on held-out folds, against the\n"
         "strap's intervals, and report the held-out variability"),
         setTrue(options.hrvFolds)},
    });
    table.withUsage({kUsage, kExitCodes}).withShared(options.shared).withOperands({"--", [&](const std::string& path) {
        options.paths.emplace_back(path);
        return true;
    }});
    // Operands are gathered during this call, so the check for missing paths can come only after
    // it.
    if (const auto done = table.parse(args))
        return done;
    return checkTogether(options);
}
// Videos are replayed by the media module, opened only when one is found.
Outcome openVideosWithModule(const evaluation::FoundRecordings& found, evaluation::EvaluationOptions& evaluation)
{
    const bool anyVideo = std::any_of(found.recordings.begin(), found.recordings.end(),
                                      [](const evaluation::EvaluationRecording& recording) { return recording.isVideo; });
    if (!anyVideo)
        return std::nullopt;
    std::string problem;
    const MediaModule* media = mediaModule(problem);
    if (!media)
        return moduleMissing("evaluate", problem);
    evaluation.openVideo = media->openVideo;
    return std::nullopt;
}

// Plans the measurements, lets the evaluation choose among the built-in candidates on folds, and
// prints either the JSON report or a line for each fold followed by the totals.
int chooseBeatTimer(const Options& options, const evaluation::FoundRecordings& found, const tuning::TuningSettings& settings)
{
    const auto report = evaluation::chooseBeatTimerOnFolds(found.recordings, evaluation::planMeasurements(found.recordings, options.planning),
                                                settings, options.evaluation,
                                                evaluation::builtInBeatTimerCandidates(), static_cast<int>(options.folds),
                                                static_cast<int>(options.jobs));
    if (options.json) {
        std::printf("%s\n", report.toJson().dump(2).c_str());
    } else {
        // The two lists run in parallel: chosen[fold] is the way picked for that fold and
        // heldOutByFold[fold] its score. Folds are counted from 0 inside and printed from 1.
        for (std::size_t fold = 0; fold < report.chosen.size(); ++fold)
            std::printf(_("fold %zu: %s; held out: %s"), fold + 1, report.chosen[fold].c_str(),
                        evaluation::hrvLine(report.heldOutByFold[fold]).c_str());
        std::printf(_("held out: %s"), evaluation::summaryText(evaluation::summarize(report.heldOut)).c_str());
        std::printf(_("chosen on all: %s\n"), report.chosenOnAll.c_str());
    }
    // Recordings that could not be read do not stop the report, but they turn the exit code into
    // 1.
    return found.problems.empty() ? kExitOk : kExitFailure;
}

int cannotWrite(const std::string& problem)
{
    std::fprintf(stderr, "lumitra evaluate: %s\n", problem.c_str());
    return kExitFailure;
}

// Opens the CSV, measures the plan, optionally scores against a moved reference, summarises, and
// then prints. The steps build on each other: the lag goes into the results before they are
// summarised, and the held-out SpO2 scores come before the figures derived from them.
int evaluate(const Options& options, const evaluation::FoundRecordings& found, const tuning::TuningSettings& settings)
{
    // Opened first, so that a folder that cannot be written fails before
    // the measurements rather than after them; private, as every file of
    // measurements is.
    std::optional<exchange::ExportFile> csv;
    // For "-" no export file is opened and `csv` stays empty; the two cases part again at the end,
    // where the rows are written.
    const bool csvToOutput = options.csvFile && isStandardStream(*options.csvFile);
    std::string problem;
    if (options.csvFile && !csvToOutput) {
        csv.emplace(*options.csvFile);
        if (!csv->good(problem))
            return cannotWrite(problem);
    }
    // The plan lists the single measurements, and a long trace can have several. Each entry names
    // its recording by index, which is how a measurement is traced back to its fold below.
    const auto plan = evaluation::planMeasurements(found.recordings, options.planning);
    EvaluateProgress progress("measuring");
    // The options are const here, so the changed setting goes into a copy. The sweep and the beat
    // timer get the options without this change.
    auto evaluationOptions = options.evaluation;
    evaluationOptions.independentRate = true;
    const auto measured = evaluation::evaluatePlan(found.recordings, plan, settings, evaluationOptions,
                                      static_cast<int>(options.jobs), progress.callback());
    // Ends the progress display before messages and the report are printed.
    progress.finish();
    // One division into folds serves the lag, the SpO2 baseline and the calibration, so their
    // held-out figures rest on the same split.
    const evaluation::SubjectFolds folds(static_cast<int>(options.folds), found.recordings.size());
    // A separate copy, because applying a lag changes the results in place.
    auto results = measured;
    std::optional<evaluation::LaggedSummary> lagged;
    if (options.referenceLagOnFolds) {
        // Gives one lag for each fold, chosen on the other folds, and one chosen on all of them.
        const auto choice = evaluation::chooseReferenceLag(found.recordings, plan, results, folds,
                                                           evaluation::defaultLagCandidates());
        // Looks up the lag by measurement: from m to its recording, from there to the fold, and
        // from the fold to its lag. A measurement whose recording is in fold 2 gets byFold[2],
        // which was chosen without that fold.
        evaluation::applyReferenceLag(found.recordings, plan, results,
                                      [&](std::size_t m) { return choice.byFold[static_cast<std::size_t>(folds.of(plan[m].recording))]; });
        lagged = evaluation::summarizeLagged(results, choice.byFold);
        // Reported beside the lags by fold; the scores above do not use it.
        lagged->chosenOnAll = choice.onAll;
    } else if (options.referenceLag) {
        // A fixed lag is the same for each measurement, so the index is ignored and the summary
        // gets a list with one entry.
        evaluation::applyReferenceLag(found.recordings, plan, results, [&](std::size_t) { return *options.referenceLag; });
        lagged = evaluation::summarizeLagged(results, {*options.referenceLag});
    }
    auto summary = evaluation::summarize(results);
    // Stays empty without --reference-lag. It is set after summarize, whose result would otherwise
    // replace it.
    summary.lagged = std::move(lagged);
    if (options.evaluation.runSpo2) {
        // Must be filled before the next statement, which dereferences it.
        summary.spo2HeldOut = evaluation::heldOutSpo2Scores(plan, results, folds);
        // The values scored are the estimator's own; this says what the
        // measurement shows of them without a calibration.
        summary.spo2Uncalibrated = evaluation::UncalibratedSpo2::of(
            processing::ShownSpo2::forRow(settings.spo2(), std::nullopt), *summary.spo2HeldOut);
    }
    // checkTogether has already made sure that SpO2 is measured and that --every is set when this
    // option is present.
    if (options.calibrateFirst)
        summary.spo2Calibration =
            evaluation::simulateSpo2Calibration(found.recordings, plan, results, folds, *options.calibrateFirst);

    // Two things make the exit code 1 without stopping the report: recordings the finder could not
    // read, and measurements that ended in "error". Other outcomes, such as one without a final
    // value, do not count as failures here.
    bool failed = !found.problems.empty();
    for (const auto& result : results) {
        if (result.outcome == "error") {
            std::fprintf(stderr, "lumitra evaluate: %s\n", result.problem.c_str());
            failed = true;
        }
    }
    // Standard output carries one thing at a time: the JSON, the table, or the CSV. The table
    // steps aside to standard error when the CSV takes standard output.
    if (options.json)
        std::printf("%s\n", evaluation::evaluationJson(summary, results).dump(2).c_str());
    else
        std::fputs(evaluation::evaluationTable(summary, results).c_str(), csvToOutput ? stderr : stdout);
    if (csvToOutput)
        std::fputs(evaluation::evaluationCsv(results).c_str(), stdout);
    else if (csv) {
        // Written and then committed, and only the commit tells whether it worked. If it fails the
        // command returns 1, although the report has already been printed.
        csv->write(evaluation::evaluationCsv(results));
        if (!csv->commit(problem))
            return cannotWrite(problem);
    }
    return failed ? kExitFailure : kExitOk;
}

// Does the cheap checks first and the slow work later: arguments, then the output file, then
// finding recordings, then the module and the settings. After that exactly one of the three modes
// runs.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    if (const auto done = readOptions(args, options))
        return *done;
    options.shared.apply(context);
    // Asked before any recording is read, so that a refusal does not come after a long wait.
    if (const auto refused = refuseOutputFiles(context, "evaluate", {{options.csvFile.value_or("")}}, options.force))
        return *refused;
    quietLog(context, options.shared.verbose);
    // The planner has its own copy of the limit and no option that sets it. Without this line
    // --every would be planned with a different limit from the one the measurements use.
    options.planning.limitSeconds = options.evaluation.limitSeconds;
    // --jobs also sets how many readers the finder uses, not just how many measurements run at
    // once.
    options.finder.readers = static_cast<int>(options.jobs);
    // The transform is planned while the recordings are read, not after.
    std::thread warmUp(evaluation::warmUpEstimators);
    const evaluation::FoundRecordings found = evaluation::findRecordings(options.paths, options.finder);
    // A std::thread that is destroyed while still joinable terminates the program, so the join
    // must stay ahead of the returns below. It also means the warm-up is complete before the first
    // measurement.
    warmUp.join();
    for (const auto& problem : found.problems)
        std::fprintf(stderr, "lumitra evaluate: %s\n", problem.c_str());
    // Reached when no path held a usable recording, even if problems were printed above; the exit
    // code is then 2 rather than 1.
    if (found.recordings.empty()) {
        std::fprintf(stderr, _("lumitra evaluate: nothing to evaluate\n"));
        return kExitUsage;
    }
    // Has to wait until the recordings are known, as they decide whether the media module is
    // needed.
    if (const auto failed = openVideosWithModule(found, options.evaluation))
        return *failed;
    if (const auto failed = loadTuningSettings(context, "evaluate"))
        return *failed;
    // Set after the settings are loaded and before the modes part, because all three take
    // options.evaluation.
    options.evaluation.deviceModelKey = context.deviceRow();
    // checkTogether refuses --hrv-folds together with --sweep, so the order of these two tests
    // does not matter.
    if (options.hrvFolds)
        return chooseBeatTimer(options, found, context.tuning());
    // The values are matched by position, so their order must follow the type runSweep takes. The
    // last one passes on that some recordings had problems, which the sweep could not tell from
    // the recordings alone.
    if (options.sweep)
        return runSweep(context.tuning(),
                        {found.recordings, options.planning, options.evaluation, static_cast<int>(options.jobs),
                         static_cast<int>(options.folds), options.gridFile, options.json, !found.problems.empty()});
    return evaluate(options, found, context.tuning());
}

// Constructing this object adds the command to the registry, where it is sorted in by its name.
const CommandRegistration registration{{"evaluate", N_("measure recordings with a reference and report the accuracy"), run}};

} // namespace
} // namespace lumitra::cli
