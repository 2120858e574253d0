// `lumitra calibrate`: one measurement beside a clip oximeter fixes the SpO2
// of the camera it was made with; later measurements with that camera apply it.
#include "cli/Command.h"
#include "cli/DrawModule.h"
#include "cli/LiveLine.h"
#include "cli/MeasurementProgress.h"
#include "cli/MeasurementSource.h"
#include "cli/MediaModule.h"
#include "cli/Modules.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"
#include "cli/SignalAdviceWords.h"
#include "evaluation/NoHistoryRecorder.h"
#include "history/Spo2CalibrationStore.h"
#include "history/UserDefaults.h"
#include "lifecycle/AppContext.h"
#include "lifecycle/AppDelegate.h"
#include "lifecycle/CameraCalibration.h"
#include "measurement/MeasurementRun.h"
#include "platform/foundation/Instant.h"
#include "processing/ShownSpo2.h"
#include "platform/foundation/Translation.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace lumitra::cli {
namespace {

// N_ marks the text for translation but leaves it as it is, since a compile-time constant cannot
// be looked up in the user's language. The text states the rules that readOptions enforces, so the
// two must change together.
constexpr const char* kUsage =
    N_("usage: lumitra calibrate --spo2 VALUE [--camera [--external-light] |\n"
    "                          --video FILE --camera-name NAME | --trace FILE [--rate HZ] --camera-name NAME]\n"
    "                         [--stop-after SECONDS] [--json] [shared options]\n"
    "       lumitra calibrate --show [--json]\n"
    "       lumitra calibrate --remove (--camera | --camera-name NAME)\n"
    "\n"
    "Calibrates the SpO2 of one camera. Wear a clip oximeter on one hand and\n"
    "measure with a fingertip of the other, as `lumitra measure` does; when the\n"
    "measurement has its values, VALUE is what the oximeter read. The camera's\n"
    "own SpO2 and the reading are stored for this camera (the machine's camera by\n"
    "its name, a recording by --camera-name), and every later measurement with\n"
    "it shifts the camera's SpO2 by their difference and marks it calibrated.\n"
    "Calibrating again replaces the earlier calibration. The calibration's\n"
    "measurement is not stored in the history.\n"
    "\n");

// These numbers are a contract with scripts. Codes 1 and 2 come from the shared kExitFailure and
// kExitUsage, and 3 from kExitNoSpo2 below.
constexpr const char* kExitCodes = N_(
    "\n"
    "exit codes: 0 calibrated (shown, removed), 1 not stored (nothing to remove),\n"
    "2 bad usage or input, 3 the measurement gave no SpO2 of its own (no pulse,\n"
    "too weak, the light, the recording ended or STOP): nothing was stored.\n");

// Kept apart from the general failure so that a script can tell "measure again" from "the
// calibration could not be saved".
constexpr int kExitNoSpo2 = 3;

// What one command line asked for. readOptions fills it through references held by the option
// rows, so the object must stay in place until parsing is over.
struct Options {
    MeasurementSource source;
    // Doubles as the mode flag: a value here means that --spo2 was given, and readOptions lets
    // calibrate run only with it set. The value has passed isCalibrationReading by then.
    std::optional<double> reading;
    bool show = false;
    bool remove = false;
    // Empty means that no stop time was asked for, and it is handed to the run as it is.
    std::optional<double> stopAfter;
    bool json = false;
    SharedOptions shared;
};

// Fixes the command name for the messages here. The inner call must stay qualified with cli::,
// because this one-argument function hides the shared two-argument one.
int usageError(const std::string& message) { return cli::usageError("calibrate", message); }

// Words a source for messages, so that a machine's camera and a camera name given for recordings
// cannot be confused even when both have the same name.
std::string describeSource(const history::CalibrationSource& source)
{
    return withValues(source.kind == history::CalibrationSource::Kind::Camera ? _("camera \"%1\"") : _("recordings' camera \"%1\""),
                      {source.name});
}

// One calibration as both --show and a fresh calibration print it. The ordered type keeps the keys
// in the order written here rather than sorting them.
nlohmann::ordered_json toJson(const history::StoredSpo2Calibration& calibration)
{
    // The offset is derived here from the two stored values, not read from the store: a reading of
    // 97 and a camera estimate of 94.5 give 2.5. The kind strings are output that scripts may
    // match, so they are not translated.
    return {{"source", {{"kind", calibration.source.kind == history::CalibrationSource::Kind::Camera ? "camera" : "named"},
                        {"name", calibration.source.name}}},
            {"reading", calibration.reading},
            {"cameraEstimate", calibration.cameraEstimate},
            {"slope", calibration.slope},
            {"offset", calibration.reading - calibration.cameraEstimate},
            {"date", platform::foundation::describeInstant(calibration.date)}};
}

// Prints one line for a person. The shift has its sign in either direction: 97 against 94.5 shows
// +2.5, and 95 against 96.2 shows -1.2.
void printCalibration(const history::StoredSpo2Calibration& calibration)
{
    std::printf(_("%s: oximeter %.0f %%, the camera's own SpO2 %.1f %%, so its SpO2 is shifted by %+.1f points "
                "(calibrated %s)\n"),
                describeSource(calibration.source).c_str(), calibration.reading, calibration.cameraEstimate,
                calibration.reading - calibration.cameraEstimate,
                platform::foundation::describeInstant(calibration.date).c_str());
}

// Parses the arguments and then checks how they combine, which has to wait until all of them are
// known because options may come in any order. An empty result means carry on; a value is the exit
// code to end with.
Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    // The source supplies its own rows, and this command's are put around them: the three modes in
    // front, the stop time and JSON behind.
    std::vector<Option> rows = options.source.options("calibrate");
    rows.insert(rows.begin(), {
        {"--spo2", N_("VALUE"), N_("the clip oximeter's reading, from 70 to 100 (%)"),
         [&](const std::string& text) -> Outcome {
             // The reading is stored only after both the parse and the range test succeed, so a
             // rejected text never leaves a value behind that would look like a chosen mode.
             double value = 0;
             if (!parseNumber(text, value) || !lifecycle::isCalibrationReading(value))
                 return usageError(withValues(_("--spo2 needs the clip oximeter's reading, a number from 70 to 100, not '%1'"), {text}));
             options.reading = value;
             return std::nullopt;
         }},
        {"--show", "", N_("list the stored calibrations"), setTrue(options.show)},
        {"--remove", "", N_("remove the calibration of --camera or --camera-name NAME"), setTrue(options.remove)},
    });
    rows.insert(rows.end(), {
        stopAfterOption("calibrate", options.stopAfter),
        {"--json", "", N_("print the calibrations as JSON"), setTrue(options.json)},
    });
    OptionTable table("calibrate", std::move(rows));
    if (const auto done = table.withUsage({kUsage, kExitCodes}).withShared(options.shared).parse(args))
        return done;
    const auto& source = options.source;
    // The three flags are added as 0 or 1, so the sum is the number of modes given. None gives 0
    // and --spo2 with --show gives 2, and both are refused.
    if (options.show + options.remove + options.reading.has_value() != 1)
        return usageError(_("give one of --spo2 VALUE (calibrate), --show or --remove"));
    if (options.remove) {
        if (source.kindsChosen > 0 && source.kind != MeasurementSource::Kind::Camera && !source.cameraName)
            return usageError(_("--remove takes --camera or --camera-name NAME"));
        // Exactly one way of naming the camera is needed. The two sides are equal when both
        // --camera and a name were given or when neither was, and those are the refused cases.
        if ((source.kind == MeasurementSource::Kind::Camera) == source.cameraName.has_value())
            return usageError(_("--remove takes --camera or --camera-name NAME"));
        return std::nullopt;
    }
    // Handled before the source checks below, since listing needs no source and they would demand
    // one.
    if (options.show) {
        if (source.kindsChosen > 0 || source.cameraName)
            return usageError(_("--show lists every calibration; it takes no camera"));
        return std::nullopt;
    }
    // From here on the mode is --spo2. An empty string means that the source options agree with
    // each other.
    if (const std::string conflict = source.conflict(); !conflict.empty())
        return usageError(conflict);
    if (source.kindsChosen == 0)
        return usageError(_("say which camera to calibrate: --camera, or a recording with --video or --trace and --camera-name"));
    // A calibration made from a demonstration would describe no real camera. A null name means
    // that the source is not one.
    if (const char* demonstration = source.demonstrationName())
        return usageError(withValues(_("calibrate needs your own camera or recording, not %1"), {demonstration}));
    // A recording does not tell this command which camera made it, so without the name there would
    // be nothing to store the calibration under.
    if (source.kind != MeasurementSource::Kind::Camera && !source.cameraName)
        return usageError(_("a recording needs --camera-name NAME: the camera it was made with, whose calibration it is"));
    return std::nullopt;
}

// Lists the stored calibrations without opening a camera or running a measurement.
int show(lifecycle::AppContext& context, const Options& options)
{
    std::string problem;
    const auto calibrations = history::Spo2CalibrationStore(context.defaults()).all(&problem);
    // A failed read is told by the message, not by an empty list, which is a normal answer.
    // Without this test an unreadable store would pass for one with no calibrations.
    if (!problem.empty()) {
        std::fprintf(stderr, "lumitra calibrate: %s\n", problem.c_str());
        return kExitFailure;
    }
    // The JSON branch comes before the sentence for an empty store, so that a script still gets a
    // valid array, [], when nothing is stored.
    if (options.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& calibration : calibrations)
            list.push_back(toJson(calibration));
        std::printf("%s\n", list.dump(2).c_str());
        return kExitOk;
    }
    if (calibrations.empty())
        std::printf(_("No SpO2 calibration is stored: SpO2 is the camera's own everywhere.\n"));
    for (const auto& calibration : calibrations)
        printCalibration(calibration);
    return kExitOk;
}

// The machine's camera, from the drawing module; none after a message.
std::unique_ptr<LiveCamera> openLiveCamera(const Options& options, const DrawModule*& draw)
{
    // The caller's module pointer is filled on first use and reused if already set. Each way of
    // returning null has printed its message, so callers only choose the exit code.
    std::string problem;
    if (!draw && !(draw = drawModule(problem))) {
        moduleMissing("calibrate", problem);
        return nullptr;
    }
    auto camera = draw->openCamera(options.source.externalLight, false);
    if (!camera)
        std::fprintf(stderr, _("lumitra calibrate: no camera found on this machine\n"));
    return camera;
}

// Removes one calibration by the same kind of key that calibrate stores it under. readOptions has
// made sure that there is either --camera or a name, which is why the name is dereferenced
// unchecked below.
int remove(lifecycle::AppContext& context, const Options& options)
{
    std::optional<history::CalibrationSource> source;
    std::unique_ptr<LiveCamera> camera;
    const DrawModule* draw = nullptr;
    // The machine's calibration is keyed by the camera's name, so the camera must be opened just
    // to learn it. A named recording camera needs no hardware.
    if (options.source.kind == MeasurementSource::Kind::Camera) {
        if (!(camera = openLiveCamera(options, draw)))
            return kExitUsage;
        source = options.source.calibrationSource(&camera->cameras());
        if (!source) {
            std::fprintf(stderr, _("lumitra calibrate: the machine's camera has no name to know it by\n"));
            return kExitUsage;
        }
    } else {
        source = history::CalibrationSource::named(*options.source.cameraName);
    }
    // Two results are kept apart: the call's return value says whether the store worked, and this
    // flag whether there was anything to remove. Both failures exit with 1 but have different
    // messages.
    bool removed = false;
    std::string problem;
    if (!history::Spo2CalibrationStore(context.defaults()).remove(*source, removed, problem)) {
        std::fprintf(stderr, _("lumitra calibrate: the calibration was not removed: %s\n"), problem.c_str());
        return kExitFailure;
    }
    if (!removed) {
        std::fprintf(stderr, _("lumitra calibrate: no calibration is stored for %s; nothing was removed\n"),
                     describeSource(*source).c_str());
        return kExitFailure;
    }
    std::printf(_("Removed the SpO2 calibration of %s: its SpO2 is the camera's own again.\n"), describeSource(*source).c_str());
    return kExitOk;
}

// Why the measurement gave no SpO2 of its own.
std::string noSpo2Reason(const measurement::MeasurementReport& report)
{
    // Starts from the outcome, because a finished measurement can still lack an SpO2: there the
    // light may have ruled it out or the time may have run out.
    std::string reason;
    switch (report.outcome) {
    case measurement::MeasurementOutcome::Finished:
        reason = report.spo2.unmeasurable || report.end == measurement::MeasurementEnd::Spo2Unmeasurable
                     ? _("the light cannot give an SpO2")
                     : _("SpO2 could not be measured in time");
        break;
    case measurement::MeasurementOutcome::WeakSignal: reason = _("the signal was too weak"); break;
    case measurement::MeasurementOutcome::NoPulse: reason = _("no pulse was found"); break;
    case measurement::MeasurementOutcome::SourceEnded: reason = _("the recording ended before the measurement finished"); break;
    case measurement::MeasurementOutcome::Stopped: reason = _("it was stopped before it finished"); break;
    case measurement::MeasurementOutcome::CameraError: reason = _("the camera did not start"); break;
    }
    // The signal check, when there is one, is added in brackets as a more exact hint. It goes with
    // any outcome, not only with a weak signal.
    if (report.check)
        reason += std::string(" (") + signalAdviceText(*report.check) + ")";
    return reason;
}

// Measures with the chosen camera or recording, pairs the camera's own SpO2 with the oximeter's
// reading and stores the pair. Whatever can refuse the command beforehand is tried before the
// measurement, so that nobody sits through one in vain.
int calibrate(lifecycle::AppContext& context, Options& options)
{
    std::string problem;
    const bool liveCamera = options.source.kind == MeasurementSource::Kind::Camera;
    // The media module is asked for only when a video is replayed, so a trace or the live camera
    // works on a machine without it.
    const MediaModule* media = options.source.replaysVideo() ? mediaModule(problem) : nullptr;
    if (options.source.replaysVideo() && !media)
        return moduleMissing("calibrate", problem);
    std::string error;
    auto device = options.source.open(media, error);
    // A live camera has no device at this point. It is opened further down and reaches the run
    // through its queue and cameras instead, so null is an error only for recordings.
    if (!device && !liveCamera) {
        std::fprintf(stderr, "lumitra calibrate: %s\n", error.c_str());
        return kExitUsage;
    }
    if (const auto failed = loadTuningSettings(context, "calibrate"))
        return *failed;
    lifecycle::AppDelegate delegate(context);
    delegate.didFinishLaunchingWithOptions();

    // The calibration's measurement is nobody's record: the camera's own
    // values, with no calibration applied, and nothing stored.
    evaluation::NoHistoryRecorder recorder;
    measurement::MeasurementRunOptions run;
    // The run holds plain pointers to the recorder, the progress line and the camera's parts.
    // These locals must all outlive runMeasurement.
    run.source = device;
    run.stopAfterSeconds = options.stopAfter;
    run.recorder = &recorder;
    run.deviceModelKey = context.deviceRow();
    run.shownSpo2 = processing::ShownSpo2::estimates();
    // A redrawn line makes sense only on a terminal. In a log file it would leave a trail of
    // partial lines.
    std::optional<LiveLine> progressLine;
    if (!options.json && isatty(STDERR_FILENO))
        progressLine.emplace(stderr);
    // Three cases: with --json nothing is shown, on a terminal progress goes through the live line
    // and its stream, and otherwise plain lines go to stderr. Standard output stays free for the
    // result.
    showMeasurementOn(progressLine ? &*progressLine : nullptr,
                      options.json ? nullptr : progressLine ? progressLine->stream() : stderr, run);
    std::unique_ptr<LiveCamera> camera;
    const DrawModule* draw = nullptr;
    if (liveCamera) {
        if (!(camera = openLiveCamera(options, draw)))
            return kExitUsage;
        run.queue = &camera->queue();
        run.cameras = &camera->cameras();
    }
    // The key is settled before measuring. A camera without a name has nothing to store a
    // calibration under, and that should be known before the user holds still for a measurement.
    const auto source = options.source.calibrationSource(camera ? &camera->cameras() : nullptr);
    if (!source) {
        std::fprintf(stderr, _("lumitra calibrate: the machine's camera has no name to know it by\n"));
        return kExitUsage;
    }
    const measurement::MeasurementReport report = measurement::runMeasurement(run, context.tuning());
    // Closes the live line before anything else is printed, so that the result does not land on
    // the same row.
    if (progressLine)
        progressLine->finish();

    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // An SpO2 counts only from a finished measurement. A stopped or weak one passes an empty value
    // even if the report holds a number, so a half-settled estimate cannot become the camera's
    // calibration.
    const lifecycle::CalibrationOutcome outcome =
        lifecycle::calibrateSpo2(context.defaults(), *source, *options.reading,
                                 report.outcome == measurement::MeasurementOutcome::Finished ? report.spo2.finalValue
                                                                                             : std::nullopt,
                                 now);
    // Told apart from a storage failure because the remedy is to measure again, and the message
    // gives the reason from the report.
    if (outcome.failure == lifecycle::CalibrationFailure::NoCameraSpo2) {
        std::fprintf(stderr,
                     _("lumitra calibrate: the measurement gave no SpO2 to calibrate with: %s.\n"
                     "Nothing was stored; %s keeps the calibration it had.\n"),
                     noSpo2Reason(report).c_str(), describeSource(*source).c_str());
        return kExitNoSpo2;
    }
    if (outcome.failure) {
        std::fprintf(stderr, _("lumitra calibrate: the calibration was not stored: %s\n"), outcome.problem.c_str());
        return kExitFailure;
    }
    if (options.json) {
        std::printf("%s\n", toJson(*outcome.stored).dump(2).c_str());
        return kExitOk;
    }
    if (report.heartrate.finalValue)
        std::printf(_("heart rate: %.0f bpm (not stored: this was a calibration)\n"),
                    static_cast<double>(*report.heartrate.finalValue));
    // No line break here: printCalibration completes the sentence with the camera and its shift.
    std::printf(_("Calibrated "));
    printCalibration(*outcome.stored);
    std::printf(_("stored in %s\n"), context.defaults().file().c_str());
    return kExitOk;
}

// Shared options are applied to the context before any mode reads it. Since readOptions admits
// exactly one mode, reaching the last line means that --spo2 was given.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    if (const auto done = readOptions(args, options))
        return *done;
    options.shared.apply(context);
    if (options.show)
        return show(context, options);
    if (options.remove)
        return remove(context, options);
    return calibrate(context, options);
}

// Ties the command's name and its line in the list of commands to run, which nothing else here
// calls.
const CommandRegistration registration{
    {"calibrate", N_("calibrate a camera's SpO2 with a clip oximeter's reading (--show, --remove)"), run}};

} // namespace
} // namespace lumitra::cli
