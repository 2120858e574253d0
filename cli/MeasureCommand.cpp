// `lumitra measure`: one whole measurement from a recording, a trace, the
// synthetic fingertip or the bundled sample, on the virtual clock.
#include "cli/GradeWords.h"
#include "cli/Command.h"
#include "cli/OutputFiles.h"
#include "lifecycle/AppContext.h"
#include "cli/DrawModule.h"
#include "cli/LiveLine.h"
#include "cli/MeasurementSource.h"
#include "lifecycle/CameraCalibration.h"
#include "cli/MeasurementMessages.h"
#include "cli/MeasurementProgress.h"
#include "cli/SignalAdviceWords.h"
#include "cli/MediaModule.h"
#include "cli/Modules.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/PlotDestination.h"
#include "cli/SharedOptions.h"
#include "cli/StandardStreams.h"
#include "health/HealthStoreWriter.h"
#include "history/UserDefaults.h"
#include "lifecycle/AppDelegate.h"
#include "measurement/MeasurementRun.h"
#include "lifecycle/StoredMeasurementRecorder.h"
#include "tuning/TuningSettings.h"
#include "platform/health/LocalHealthStore.h"
#include "support/RatingPrompt.h"
#include "platform/health/TerminalPermissionPrompt.h"
#include "processing/ShownSpo2.h"
#include "platform/foundation/Translation.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>


namespace lumitra::cli {
namespace {

// N_ marks the text for translation without looking it up: a constexpr is fixed before a language
// is chosen, so the translation has to happen where the text is printed.
constexpr const char* kUsage =
    N_("usage: lumitra measure [--video FILE | --trace FILE [--rate HZ] | --synthetic [--hr BPM] |\n"
    "                        --camera [--external-light]] [--camera-name NAME]\n"
    "                       [--only hr|spo2] [--stop-after SECONDS] [--realtime] [--json]\n"
    "                       [--health allow|deny|ask] [--plot FILE.png] [shared options]\n"
    "\n"
    "Starts Lumitra as the application does, taps START at time 0 and runs the\n"
    "measurement to its end on a virtual clock (in real time with --realtime).\n"
    "Without a source it measures the bundled sample recording, to show how a\n"
    "measurement goes. The final values of your own recording, trace or camera\n"
    "are stored in the history and written to the health store when allowed;\n"
    "those of the sample and of --synthetic are shown only, never stored.\n"
    "SpO2 is calibrated where `lumitra calibrate` calibrated the camera: the\n"
    "machine's camera by its own name, a recording by the --camera-name given.\n"
    "\n");

constexpr const char* kExitCodes = N_(
    "\n"
    "exit codes: 0 finished and stored (the sample and --synthetic: finished,\n"
    "nothing to store), 1 finished but not stored in the history,\n"
    "not written to the health store or its plot not written, 3 weak-signal stop,\n"
    "4 the source ended before completion, 5 stopped by --stop-after, 2 bad usage\n"
    "or input.\n");

// These numbers are promised to the user in kExitCodes, so the text and the constants have to
// change together. The codes for success, failure and bad usage come from the shared kExitOk,
// kExitFailure and kExitUsage.
constexpr int kExitWeakSignal = 3;
constexpr int kExitSourceEnded = 4;
constexpr int kExitStopped = 5;

// Filled by readOptions, whose option rows keep references into this object, so it has to outlive
// the parsing. An empty optional means that the option was not given: health then depends on
// whether standard input is a terminal, and without plot no picture is drawn.
struct Options {
    MeasurementSource source;
    // Both sides start selected, and --only switches one of them off.
    bool runHeartrate = true, runSpo2 = true;
    std::optional<double> stopAfter;
    bool realtime = false;
    // Besides choosing the output format, this silences the progress line, the messages and the
    // closing remarks, so that standard output holds one JSON object.
    bool json = false;
    std::optional<platform::health::HealthChoice> health;
    std::optional<std::string> plot;
    bool force = false;
    SharedOptions shared;
};

// The call is qualified because this function hides the outer one of the same name inside the
// unnamed namespace.
int usageError(const std::string& message) { return cli::usageError("measure", message); }

// The phrases stand in front of "after N s" in printSummary and in the plot's title, which is why
// the longer ones end in a comma: "stopped, no pulse was found, after 12.0 s".
const char* outcomeWords(measurement::MeasurementOutcome outcome)
{
    switch (outcome) {
    case measurement::MeasurementOutcome::Finished: return _("finished");
    case measurement::MeasurementOutcome::WeakSignal: return _("stopped, the signal was too weak,");
    case measurement::MeasurementOutcome::NoPulse: return _("stopped, no pulse was found,");
    case measurement::MeasurementOutcome::SourceEnded: return _("the recording ended before a result,");
    case measurement::MeasurementOutcome::Stopped: return _("stopped");
    case measurement::MeasurementOutcome::CameraError: return _("the camera did not start;");
    }
    // Reached for a value outside the named enumerators, which a C++ enum can hold.
    return _("stopped");
}

constexpr const char* kSpo2NeedsCalibration =
    N_("SpO2 needs a calibration on this camera: measure once while wearing a clip oximeter, with "
       "lumitra calibrate --spo2 VALUE (its reading)");

// What the report ends on: why a stored result has no SpO2, or the finger
// check of a measurement without a result; empty for nothing.
std::string reportAdvice(const measurement::MeasurementReport& report)
{
    // A withheld SpO2 outranks the end reason and the finger check, but only for an ending that is
    // stored; otherwise the lines below decide.
    if (report.spo2.withheld && measurement::isStored(report.end))
        return _(kSpo2NeedsCalibration);
    switch (report.end) {
    case measurement::MeasurementEnd::Spo2Unmeasurable: return _("SpO2 cannot be measured with this light; heart rate saved");
    case measurement::MeasurementEnd::Spo2TooLate: return _("SpO2 could not be measured in time; heart rate saved");
    default: break;
    }
    // A report without a finger check gives an empty text, and printSummary then prints no closing
    // line.
    return report.check ? signalAdviceText(*report.check) : "";
}

void printSummary(const measurement::MeasurementReport& report)
{
    std::printf(_("outcome: %s after %.1f s\n"), outcomeWords(report.outcome), report.seconds);
    // Without a delivered frame the whole line is left out, the count of dropped frames included.
    if (report.framesDelivered > 0) {
        std::printf(_("frames: %lld of %lld measured (the others came during the countdown)"), report.framesStored,
                    report.framesDelivered);
        // A recording of more than 15 frames a second has frames the
        // measurement never looks at; saying so keeps the counts adding up.
        if (report.framesDropped > 0)
            std::printf(_("; %lld more left out, since a measurement takes 15 frames a second and the recording has more"),
                        report.framesDropped);
        std::printf("\n");
    }
    // One line for a selected side, by the first case that holds: a shown value, then SpO2
    // withheld for want of a calibration, then light that cannot give a value, and last too few
    // accepted values. A value of 72.4 prints as "72 bpm"; two accepted values without a result
    // print as "-- (2 accepted values, not enough)".
    const auto line = [](const char* name, const measurement::MeasurementSide& side, const char* unit) {
        if (!side.selected)
            return;
        if (side.shown)
            std::printf("%s: %.0f%s%s\n", name, static_cast<double>(*side.shown), unit,
                        side.calibrated ? _(" (calibrated for this camera)") : "");
        else if (side.withheld)
            std::printf(_("%s: -- (not measured: it needs a calibration on this camera)\n"), name);
        else if (side.unmeasurable)
            std::printf(_("%s: -- (not measured: the light cannot give one)\n"), name);
        else
            std::printf(_("%s: -- (%s, not enough)\n"), name, counted(side.accepted.size(), "%1 accepted value", "%1 accepted values").c_str());
    };
    line(_("heart rate"), report.heartrate, " bpm");
    line("SpO2", report.spo2, "%");
    if (report.quality)
        std::printf(_("grade: %s\n"), gradeWithReasons(*report.quality).c_str());
    if (const std::string advice = reportAdvice(report); !advice.empty())
        std::printf("%s\n", advice.c_str());
}

// The options from the arguments, checked against each other; the exit
// code when they end the command.
Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    // The source's own options come first and the command's are appended. The lambdas capture
    // options by reference and run during parse(); an empty Outcome from them lets the parsing go
    // on, a value ends the command with that exit code.
    std::vector<Option> rows = options.source.options("measure");
    rows.insert(rows.end(), {
        {"--only", N_("hr|spo2"), N_("measure only one of the two"),
         [&](const std::string& which) -> Outcome {
             if (!parseOnlyChoice(which, options.runHeartrate, options.runSpo2))
                 return usageError(withValues(_("--only takes hr or spo2, not '%1'"), {which}));
             return std::nullopt;
         }},
        stopAfterOption("measure", options.stopAfter),
        {"--realtime", "", N_("run at the recording's own pace"), setTrue(options.realtime)},
        {"--json", "", N_("print one JSON object describing the measurement"), setTrue(options.json)},
        {"--health", N_("CHOICE"),
         N_("the answer to the health store's permission request\n(ask on a terminal by default, deny otherwise)"),
         [&](const std::string& answer) -> Outcome {
             // Read only after parseHealthChoice has accepted the answer, so it needs no starting
             // value.
             platform::health::HealthChoice choice;
             if (!platform::health::parseHealthChoice(answer, choice))
                 return usageError(_("--health takes allow, deny or ask"));
             options.health = choice;
             return std::nullopt;
         }},
        {"--plot", N_("FILE.png"),
         N_("draw the colour trace, the beats and the estimates over time\n(the accepted ones filled) into a picture"),
         keep(options.plot)},
        forceOption(options.force),
    });
    OptionTable table("measure", std::move(rows));
    // A value here ends the command, and the caller returns it as the exit code.
    if (const auto done = table.withUsage({kUsage, kExitCodes}).withShared(options.shared).parse(args))
        return done;
    // Checked after the whole command line is read, because a conflict can lie between two options
    // that are each valid alone.
    if (const std::string conflict = options.source.conflict(); !conflict.empty())
        return usageError(conflict);
    return std::nullopt;
}

// Start-up as the application does it, then the health permission that the
// measurement screen asks for.
void startLikeTheApp(lifecycle::AppContext& context, lifecycle::AppDelegate& delegate, const Options& options)
{
    // The launch steps come before the health store is attached, and the store is attached before
    // askPermission, which needs a platform to ask through.
    delegate.didFinishLaunchingWithOptions();
    context.ratingPrompt().appLaunched(false);
    // An explicit --health wins. Otherwise a terminal on standard input gets the question, while a
    // pipe or a script gets Deny, since nobody is there to answer and the run would wait.
    const platform::health::HealthChoice health = options.health.value_or(isatty(STDIN_FILENO) ? platform::health::HealthChoice::Ask : platform::health::HealthChoice::Deny);
    const auto healthPlatform = std::make_shared<platform::health::LocalHealthPlatform>(
        platform::health::LocalHealthPlatform::fileIn(context.dataDirectory()), std::make_shared<platform::health::TerminalPermissionPrompt>(health));
    context.healthWriter().setHealthPlatform(healthPlatform);
    context.healthWriter().askPermission();
    // The question is answered before the measurement draws its progress.
    healthPlatform->waitUntilIdle();
}

// The machine's camera, from the drawing module.
Outcome openCamera(const DrawModule& draw, const Options& options, std::unique_ptr<LiveCamera>& camera,
                   measurement::MeasurementRunOptions& run)
{
    // The caller's unique_ptr owns the camera, while run keeps plain pointers to its queue and its
    // camera list. The camera therefore has to stay alive until runMeasurement has returned.
    camera = draw.openCamera(options.source.externalLight, options.plot.has_value());
    if (!camera) {
        std::fprintf(stderr, _("lumitra measure: no camera found on this machine\n"));
        return kExitUsage;
    }
    run.queue = &camera->queue();
    run.cameras = &camera->cameras();
    return std::nullopt;
}

// Runs after the measurement and its summary, so a failure here changes the exit code but not what
// was measured or stored.
Outcome drawPlot(const DrawModule& draw, const std::string& path, const measurement::MeasurementReport& report, const measurement::MeasurementTimeline& timeline,
                 bool json)
{
    char title[200];
    // Rounds to a whole number, 71.6 to "72", and gives "--" for a side without a shown value.
    const auto value = [](const measurement::MeasurementSide& side) {
        return side.shown ? std::to_string(static_cast<int>(std::lround(*side.shown))) : std::string("--");
    };
    // snprintf stops at the array's size, so a long translation is cut short and does not run past
    // the end.
    std::snprintf(title, sizeof title, _("Heart rate %s bpm, SpO2 %s %%: %s after %.1f s"), value(report.heartrate).c_str(),
                  value(report.spo2).c_str(), outcomeWords(report.outcome), report.seconds);
    std::string problem;
    std::string png;
    // The file is written only when the drawing succeeded; whichever step fails leaves its reason
    // in problem for the message below.
    if (!draw.drawMeasurementPlot({timeline, title, report.heartrate.finalValue, report.spo2.finalValue, true}, png,
                                  problem) ||
        !writeOutput(path, png, problem)) {
        std::fprintf(stderr, _("lumitra measure: %s; the measurement went as shown above\n"), problem.c_str());
        return kExitFailure;
    }
    if (!json)
        std::printf(_("plot: %s\n"), path.c_str());
    return std::nullopt;
}

// A finished measurement's exit code: whether it was stored in the history
// and written to the health store.
int storedOutcome(const lifecycle::StoredMeasurementRecorder& recorder, const std::filesystem::path& historyFile, bool json)
{
    // Fetched first because both a failed and a successful history store have to report it.
    const std::string healthProblems = recorder.healthProblems();
    // The history is judged first: if it failed, the command exits with a failure whatever the
    // health store did, and the health problem is added as a second message.
    if (!recorder.storeProblem().empty()) {
        std::fprintf(stderr,
                     _("lumitra measure: the measurement finished but was not stored in the history: %s\n"
                     "Its values are the ones shown above; nothing stored before was changed.\n"),
                     recorder.storeProblem().c_str());
        if (!healthProblems.empty())
            std::fprintf(stderr, "lumitra measure: %s\n", healthProblems.c_str());
        return kExitFailure;
    }
    // The record is in the history at this point, yet the exit code is still a failure, so a
    // script notices that the health store lacks it.
    if (!healthProblems.empty()) {
        std::fprintf(stderr,
                     _("lumitra measure: the measurement was stored in the history (%s), but %s\n"
                     "Nothing stored in the health store before was changed.\n"),
                     historyFile.c_str(), healthProblems.c_str());
        return kExitFailure;
    }
    if (!json)
        std::printf(_("stored in %s\n"), historyFile.c_str());
    return kExitOk;
}

// demonstration is null for the user's own measurement and otherwise names the sample or synthetic
// source in the closing sentence. Only a finished measurement looks at the recorder; the other
// outcomes map straight to a code.
int exitCode(const measurement::MeasurementReport& report, const lifecycle::StoredMeasurementRecorder& recorder,
             const std::filesystem::path& historyFile, const char* demonstration, bool json)
{
    switch (report.outcome) {
    case measurement::MeasurementOutcome::Finished:
        if (!demonstration)
            return storedOutcome(recorder, historyFile, json);
        // Nothing failed: there was nothing of the user's to store.
        if (!json)
            std::printf(_("This was %s, not your own measurement, so nothing was stored.\n"), demonstration);
        return kExitOk;
    case measurement::MeasurementOutcome::WeakSignal:
    case measurement::MeasurementOutcome::NoPulse: return kExitWeakSignal;
    case measurement::MeasurementOutcome::SourceEnded: return kExitSourceEnded;
    case measurement::MeasurementOutcome::Stopped: return kExitStopped;
    // A camera that did not start shares its code with bad input, just as openCamera does when no
    // camera is found.
    case measurement::MeasurementOutcome::CameraError: return kExitUsage;
    }
    return kExitFailure;
}

// Runs in the order of what can refuse: arguments, output file, modules, source, tuning and
// calibration come before the application is started and the health question asked. The machine's
// camera is the exception, since it is opened after start-up and its calibration can be checked
// only then.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    if (const auto done = readOptions(args, options))
        return *done;
    options.shared.apply(context);
    // A plot path that cannot be used ends the command here, before a measurement is spent on it.
    if (const auto refused = refuseOutputFiles(context, "measure", {{options.plot.value_or(""), N_("a picture")}}, options.force))
        return *refused;
    const DrawModule* draw = nullptr;
    if (const auto refused = openDrawingFor("measure", options.plot, draw))
        return *refused;
    std::string problem;
    // The media module is loaded only for a source that replays a video, so a trace or the
    // synthetic fingertip works without it.
    const MediaModule* media = options.source.replaysVideo() ? mediaModule(problem) : nullptr;
    if (options.source.replaysVideo() && !media)
        return moduleMissing("measure", problem);
    const bool liveCamera = options.source.kind == MeasurementSource::Kind::Camera;
    // The camera comes from the drawing module too. The assignment inside the condition loads it
    // only when --plot has not already done so, and a null result ends the command.
    if (liveCamera && !draw && !(draw = drawModule(problem)))
        return moduleMissing("measure", problem);
    std::string error;
    // With the live camera a null source is expected, as its frames come through openCamera. For
    // the other kinds it is a failure, with the reason in error.
    auto source = options.source.open(media, error);
    if (!source && !liveCamera) {
        std::fprintf(stderr, "lumitra measure: %s\n", error.c_str());
        return kExitUsage;
    }
    // Has to precede shownSpo2For, which reads the SpO2 settings from context.tuning().
    if (const auto failed = loadTuningSettings(context, "measure"))
        return *failed;
    // Which SpO2 is shown, with the calibration of the camera: a recording's
    // is known before anything runs, the machine's camera's once it is open.
    const auto shownSpo2For = [&](const platform::camera::CameraPlatform* liveCameras) {
        // The lambda is called with null for a recording and with the opened camera list for the
        // machine's camera, so that the calibration is looked up under the right camera.
        return processing::ShownSpo2::forRow(
            context.tuning().spo2(), lifecycle::spo2CalibrationFor(context.defaults(), options.source.calibrationSource(liveCameras)));
    };
    const auto measuresNothing = [&](const processing::ShownSpo2& shown) {
        // True only when the heart rate is switched off and SpO2 is withheld, which leaves nothing
        // to measure. With the heart rate selected, a withheld SpO2 does not stop the run.
        if (options.runHeartrate || !shown.withheld())
            return false;
        std::fprintf(stderr, _("lumitra measure: --only spo2 measures nothing: %s; --only hr measures the heart rate alone\n"),
                     kSpo2NeedsCalibration);
        return true;
    };
    // A recording is refused here, before the health permission is asked; the live camera gets the
    // same check once it is open.
    if (!liveCamera && measuresNothing(shownSpo2For(nullptr)))
        return kExitUsage;
    lifecycle::AppDelegate delegate(context);
    startLikeTheApp(context, delegate, options);

    // run holds a plain pointer to this recorder, and exitCode reads the recorder's problems
    // afterwards, so it lives until the end of the function.
    lifecycle::StoredMeasurementRecorder recorder(context.defaults(), context.healthWriter(), context.ratingPrompt());
    measurement::MeasurementRunOptions run;
    run.source = source;
    run.runHeartrate = options.runHeartrate;
    run.runSpo2 = options.runSpo2;
    run.stopAfterSeconds = options.stopAfter;
    run.realtime = options.realtime;
    run.recorder = &recorder;
    run.deviceModelKey = context.deviceRow();
    const char* demonstration = options.source.demonstrationName();
    run.demonstration = demonstration != nullptr;
    // Declared out here because run holds only a pointer: the measurement fills the timeline and
    // drawPlot reads it later.
    measurement::MeasurementTimeline timeline;
    if (options.plot)
        run.timeline = &timeline;
    // Messages on the terminal go through the progress line, so that
    // neither is drawn over the other.
    std::optional<LiveLine> progressLine;
    // Redrawing in place needs a terminal, so a redirected standard error gets plain lines and
    // JSON mode gets neither.
    if (!options.json && isatty(STDERR_FILENO))
        progressLine.emplace(stderr);
    // Three cases: JSON passes two nulls and stays silent, a terminal passes the live line with
    // its stream, and other output passes a null line with plain stderr. It takes run, so it has
    // to come before runMeasurement.
    showMeasurementOn(progressLine ? &*progressLine : nullptr,
                      options.json ? nullptr : progressLine ? progressLine->stream() : stderr, run);
    std::unique_ptr<LiveCamera> camera;
    if (liveCamera)
        if (const auto failed = openCamera(*draw, options, camera, run))
            return *failed;
    // Set after the camera is open, because the calibration is looked up by the camera in use.
    run.shownSpo2 = shownSpo2For(camera ? &camera->cameras() : nullptr);
    if (measuresNothing(*run.shownSpo2))
        return kExitUsage;
    const measurement::MeasurementReport report = measurement::runMeasurement(run, context.tuning());
    // Moves below the last drawn line, so the summary does not start in the middle of it.
    if (progressLine)
        progressLine->finish();
    // Let the health store finish its writes before the process ends.
    context.healthWriter().closeHealthStore();

    // The advice goes into the JSON object as well, so both formats end on the same words.
    if (options.json)
        std::printf("%s\n", report.toJson(reportAdvice(report)).dump(2).c_str());
    else
        printSummary(report);
    // A failed plot returns at once, and its code replaces the one from exitCode: a weak-signal
    // stop then exits with the failure code and not with 3. draw is dereferenced on the
    // understanding that openDrawingFor has set it for a requested plot.
    if (options.plot)
        if (const auto failed = drawPlot(*draw, *options.plot, report, timeline, options.json))
            return *failed;
    // Has to follow closeHealthStore above: storedOutcome asks the recorder for health problems,
    // and a write still under way could not have reported one.
    return exitCode(report, recorder, context.defaults().file(), demonstration, options.json);
}

// Nothing refers to this object by name; constructing it during static initialisation is what
// hands over the command's name, its help text and run.
const CommandRegistration registration{{"measure", N_("measure heart rate and SpO2 from a recording or trace"), run}};

} // namespace
} // namespace lumitra::cli
