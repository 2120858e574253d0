// `lumitra frames`: a recording or a trace through the camera path, one line
// per delivered frame.
#include "capture/FrameLevelsSink.h"
#include "capture/VideoProcessing.h"
#include "cli/Command.h"
#include "lifecycle/AppContext.h"
#include "cli/DrawModule.h"
#include "cli/MediaModule.h"
#include "cli/Modules.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/PlotDestination.h"
#include "cli/SharedOptions.h"
#include "cli/StandardInputFile.h"
#include "cli/StandardStreams.h"
#include "exchange/ExportFile.h"
#include "tuning/TuningSettings.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/camera/TraceCaptureDevice.h"
#include "platform/queue/VirtualClockQueue.h"
#include "processing/BeatTimer.h"
#include "platform/foundation/Translation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace lumitra::cli {
namespace {

// Replays one recording, trace or synthetic fingertip through VideoProcessing as if it were the
// back camera, and prints a CSV row for each delivered frame. The run function reads the options,
// settles the kind of source, opens it as a capture device and lets a virtual clock queue drive
// the camera. The camera hands its levels to PrintingLevels, which writes through LevelsCsv to
// standard output or a file. With --plot a frame observer also gathers a timeline and beats, which
// drawPlot turns into a picture afterwards. Sink and observer have to be in place before recording
// starts.
constexpr const char* kUsage =
    N_("usage: lumitra frames (--video FILE | --trace FILE [--rate HZ] | --synthetic [--hr BPM] | FILE)\n"
    "                      [--csv OUT] [--plot FILE.png] [shared options]\n"
    "\n"
    "Replays the source as the back camera at 15 frames a second, as fast as the\n"
    "machine allows, and writes the values handed on for every delivered frame as\n"
    "CSV with the header \"counter,red,green,blue,pulse\": the raw pulse trace, for\n"
    "your own analysis. The counter counts delivered frames from 1; the camera\n"
    "starts with its torch off, as a measurement does. A bare FILE is a trace when\n"
    "it ends in .csv or .npy, else a video; '-' is standard input (a video, or\n"
    "with --trace a trace).\n"
    "\n");

// The comparison minds case: "walk.npy" is a trace, "walk.CSV" is taken for a video. A bare "-"
// has no extension, so standard input is a video unless --trace names it.
bool isTraceFile(const std::filesystem::path& file)
{
    const auto extension = file.extension().string();
    return extension == ".csv" || extension == ".npy";
}

// The CSV goes to standard output as it comes, or into a private file
// written whole: the levels are a person's own.
class LevelsCsv {
public:
    explicit LevelsCsv(const std::optional<std::string>& output)
    {
        // file_ stays empty without --csv and for '-'; the other methods take that emptiness as
        // the sign to use standard output.
        if (output && !isStandardStream(*output))
            file_.emplace(*output);
    }
    void write(std::string_view text)
    {
        // The result of fwrite is not looked at here: the stream remembers an error, and commit
        // asks for it once at the end.
        if (file_)
            file_->write(text);
        else
            std::fwrite(text.data(), 1, text.size(), stdout);
    }
    // Standard output has nothing to check beforehand, so only a file can fail here. It is asked
    // before the camera starts, so that no replay runs for an output that cannot be opened.
    bool good(std::string& problem) const { return !file_ || file_->good(problem); }
    bool commit(std::string& problem)
    {
        if (file_)
            return file_->commit(problem);
        // Flushing pushes out the rows still buffered; ferror also catches an earlier row that
        // failed although this last flush went well.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            problem = "cannot write to standard output";
            return false;
        }
        return true;
    }

private:
    std::optional<exchange::ExportFile> file_;
};

// The sink counts as well as prints: it moves the camera's own counter on for each frame it takes.
// It holds references only, so the camera and the CSV have to outlive it.
class PrintingLevels final : public capture::FrameLevelsSink {
public:
    PrintingLevels(capture::VideoProcessing& camera, LevelsCsv& csv) : camera_(camera), csv_(csv) {}
    void takeLevels(const capture::FrameLevels& levels) override
    {
        // Raised before printing, so a counter that stands at 0 gives the first row number 1.
        camera_.setCounter(camera_.counter() + 1);
        char line[160];
        const int length = std::snprintf(line, sizeof line, "%d,%.3f,%.3f,%.3f,%.3f\n", camera_.counter(),
                                         static_cast<double>(levels.red), static_cast<double>(levels.green),
                                         static_cast<double>(levels.blue), static_cast<double>(levels.pulse));
        // snprintf returns the length it wanted to write, which may exceed the buffer, or a
        // negative number on an error. Clamping to 0..159 keeps the view within the characters
        // that are really in the buffer.
        csv_.write(std::string_view(line, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1))));
    }

private:
    capture::VideoProcessing& camera_;
    LevelsCsv& csv_;
};

int usageError(const std::string& message) { return cli::usageError("frames", message); }

struct Options {
    // Guess stands for a bare FILE and lasts only until run has looked at the extension;
    // openSource expects one of the other three.
    enum class Kind { Guess, Video, Trace, Synthetic } kind = Kind::Guess;
    std::optional<std::filesystem::path> file;
    std::optional<std::string> output;
    std::optional<std::string> plot;
    bool force = false;
    double rate = platform::camera::TraceCaptureDevice::kDefaultSampleRate;
    // Kept apart from the rate, since a typed --rate 30 could not be told from the default by its
    // value, and a trace with its own times refuses only a typed one.
    bool rateGiven = false;
    double heartrate = 72.0;
    SharedOptions shared;
};
using Kind = Options::Kind;

// Returns an exit code when the command is to end here, and nothing when it is to go on. The
// shared options are only collected; run applies them.
Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    int sources = 0;
    const auto sourceFile = [&](Kind chosen) {
        // The handler copies chosen because that parameter is gone by the time the table calls it;
        // options and sources outlive the parsing and are taken by reference.
        return [&, chosen](const std::string& given) -> Outcome {
            options.kind = chosen;
            options.file = given;
            ++sources;
            return std::nullopt;
        };
    };
    OptionTable table("frames", {
        {"--video", N_("FILE"), N_("a video recording (any format FFmpeg reads; '-': standard input)"), sourceFile(Kind::Video)},
        {"--trace", N_("FILE"),
         N_("mean colours per frame: CSV with header R,G,B, or .npy (N x 3);\n"
         "a CSV with header time,R,G,B (milliseconds) plays at its own times\n('-': standard input)"),
         sourceFile(Kind::Trace)},
        {"--rate", N_("HZ"), N_("samples a second of a trace file without times (default 30)"),
         [&](const std::string& text) -> Outcome {
             if (!parseNumberWithin(text, kLowestRate, kHighestRate, options.rate))
                 return usageError(withValues(_("--rate needs a number of samples a second %1"), {_(kRateRange)}));
             options.rateGiven = true;
             return std::nullopt;
         },
         Option::WhenMissing::TakeEmpty},
        {"--synthetic", "", N_("the synthetic fingertip for 60 s, at --hr BPM (default 72)"),
         [&](const std::string&) -> Outcome {
             options.kind = Kind::Synthetic;
             ++sources;
             return std::nullopt;
         }},
        {"--hr", N_("BPM"), "",
         [&](const std::string& text) -> Outcome {
             // Both ends belong to the range: 20 and 250 are accepted, 19.9 is refused.
             if (!parseNumber(text, options.heartrate) || options.heartrate < 20 || options.heartrate > 250)
                 return usageError(_("--hr needs a heart rate between 20 and 250"));
             return std::nullopt;
         },
         Option::WhenMissing::TakeEmpty},
        {"--csv", N_("OUT"), N_("write the CSV to OUT instead of standard output ('-' is it)"), keep(options.output)},
        {"--plot", N_("FILE"),
         N_("also draw the colour trace and the beats found in it into a\n"
         "PNG picture (nothing is estimated: 'lumitra measure --plot' is)"),
         keep(options.plot)},
        forceOption(options.force),
    });
    // A bare FILE counts as a source but leaves the kind at Guess, so its extension decides later.
    table.withUsage({kUsage, {}, 17}).withShared(options.shared).withOperands({"-", [&](const std::string& given) {
        options.file = given;
        ++sources;
        return true;
    }});
    if (const auto done = table.parse(args))
        return done;
    // Each mention counts, also of the same option: "--video a --video b" makes 2 and is refused,
    // as is no source at all with 0.
    if (sources != 1)
        return usageError(_("choose one source: --video FILE, --trace FILE, --synthetic or a FILE"));
    return std::nullopt;
}

// The source as the back camera, ready to stream; the exit code after its
// message when it cannot be.
// A FILE "-" is standard input, kept in `standardInput` for the run.
Outcome openSource(const Options& options, const MediaModule* media, StandardInputFile& standardInput,
                   std::shared_ptr<platform::camera::CaptureDevice>& device)
{
    std::string error;
    std::filesystem::path file = options.file.value_or("");
    // The kind is asked first because a synthetic source has no file, only the empty path put in
    // its place above.
    const bool fromStandardInput = options.kind != Kind::Synthetic && isStandardStream(file.string());
    if (fromStandardInput) {
        if (!standardInput.keep(error)) {
            std::fprintf(stderr, "lumitra frames: %s\n", error.c_str());
            return kExitFailure;
        }
        // From here on the kept copy's path stands in for '-', so the devices below open it like
        // any other file.
        file = standardInput.path();
    }
    if (options.kind == Kind::Synthetic) {
        platform::camera::FingertipParameters parameters;
        parameters.heartrateBpm = options.heartrate;
        device = std::make_shared<platform::camera::SyntheticCaptureDevice>(parameters, 60.0);
    } else if (options.kind == Kind::Trace) {
        device = std::make_shared<platform::camera::TraceCaptureDevice>(file, options.rate);
    } else {
        // Only a video gets here, and run has already returned if its media module could not be
        // loaded, so media is not null.
        device = media->openVideo(file);
    }
    if (!device->openInput(error)) {
        std::fprintf(stderr, "lumitra frames: %s\n", standardInput.named(error).c_str());
        return kExitUsage;
    }
    // The cast gives null for the other kinds of device, so only a trace can be refused here, and
    // only when it has times and --rate was typed.
    if (const auto* trace = dynamic_cast<const platform::camera::TraceCaptureDevice*>(device.get());
        trace && trace->hasTimes() && options.rateGiven)
        return usageError(withValues(_("%1 has a time column, so its frames come at their own times; --rate "
                                      "is only for traces without times"), {inputName(options.file->string())}));
    return std::nullopt;
}

Outcome drawPlot(const DrawModule& draw, const std::string& path, measurement::MeasurementTimeline& timeline, const processing::BeatTimer& beats)
{
    // The beats are worked out only now, as the window's ends are known only after the replay. The
    // end reaches one frame of 1/15 s past the last one: frames from 0 to 9.933 s give a window
    // from 0 to 10 s. Without frames there is no first or last to ask, and the beats stay empty.
    if (!timeline.frames.empty())
        timeline.beats = beats.beats(timeline.frames.front().seconds, timeline.frames.back().seconds + 1.0 / 15.0);
    char title[160];
    // The title gives the time from first to last frame, without the extra frame: 150 frames at 15
    // a second read as 9.9 s.
    std::snprintf(title, sizeof title, _("%zu frames over %.1f s, %zu beats found"), timeline.frames.size(),
                  timeline.frames.empty() ? 0.0 : timeline.frames.back().seconds - timeline.frames.front().seconds,
                  timeline.beats.size());
    std::string problem;
    std::string png;
    // The picture is made in memory first; when drawing fails, writeOutput is not reached and the
    // file is left alone.
    if (!draw.drawMeasurementPlot({timeline, title, std::nullopt, std::nullopt, false}, png, problem) ||
        !writeOutput(path, png, problem)) {
        std::fprintf(stderr, "lumitra frames: %s\n", problem.c_str());
        return kExitFailure;
    }
    return std::nullopt;
}

int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    if (const auto done = readOptions(args, options))
        return *done;
    options.shared.apply(context);
    // Checked before the modules, the tuning and the source are loaded, so a refused output costs
    // no work. An option not given is passed as an empty path.
    if (const auto refused = refuseOutputFiles(
            context, "frames", {{options.output.value_or("")}, {options.plot.value_or(""), N_("a picture")}}, options.force))
        return *refused;
    const DrawModule* draw = nullptr;
    if (const auto refused = openDrawingFor("frames", options.plot, draw))
        return *refused;
    if (const auto failed = loadTuningSettings(context, "frames"))
        return *failed;

    // The file is set whenever the kind is still Guess: readOptions let exactly one source
    // through, and only a bare FILE leaves the kind undecided.
    if (options.kind == Kind::Guess)
        options.kind = isTraceFile(*options.file) ? Kind::Trace : Kind::Video;
    std::string problem;
    // Only a video asks for the media module, so traces and the synthetic source work where it is
    // missing.
    const MediaModule* media = options.kind == Kind::Video ? mediaModule(problem) : nullptr;
    if (options.kind == Kind::Video && !media)
        return moduleMissing("frames", problem);
    // Declared before the device, so it is destroyed after it: the device may be reading the kept
    // copy of standard input.
    StandardInputFile standardInput;
    std::shared_ptr<platform::camera::CaptureDevice> device;
    if (const auto failed = openSource(options, media, standardInput, device))
        return *failed;

    // Made only once the source has opened, so a source that cannot be read does not touch the
    // output.
    LevelsCsv csv(options.output);
    if (!csv.good(problem)) {
        std::fprintf(stderr, "lumitra frames: %s\n", problem.c_str());
        return kExitFailure;
    }
    platform::camera::FixedCameraPlatform cameras({device});
    platform::queue::VirtualClockQueue queue;
    capture::VideoProcessing camera(cameras, context.tuning(), queue);
    PrintingLevels printer(camera, csv);
    camera.setLevelsSink(&printer);
    measurement::MeasurementTimeline timeline;
    processing::BeatTimer beats;
    if (options.plot) {
        // The beat timer takes each observed frame, delivered or not, while the timeline keeps the
        // delivered ones only.
        camera.setFrameObserver([&](platform::queue::MainQueue::Duration time, const capture::FrameLevels& levels, bool delivered) {
            const double seconds = platform::queue::durationToSeconds(time);
            if (delivered)
                timeline.frames.push_back({seconds, levels.red, levels.green, levels.blue});
            beats.addFrame(seconds, levels.red, levels.green, levels.blue);
        });
    }
    if (!camera.startRecording())
        return kExitFailure;
    // Written after the camera has started, so a failed start leaves no lone header, and before
    // the queue runs, so it stands above the first row.
    csv.write("counter,red,green,blue,pulse\n");
    // The replay takes place inside this call; the rows and the timeline are complete once it
    // returns.
    queue.run();
    camera.stopRecording();
    if (!csv.commit(problem)) {
        std::fprintf(stderr, "lumitra frames: %s\n", problem.c_str());
        return kExitFailure;
    }
    // The CSV is already committed, so a video that broke off midway keeps the rows it gave; the
    // exit code still says failure, and no plot is drawn.
    if (media && !media->playbackProblem(*device).empty())
        return kExitFailure;
    if (options.plot)
        if (const auto failed = drawPlot(*draw, *options.plot, timeline, beats))
            return *failed;
    return kExitOk;
}

// Nothing here calls run by name: this object hands it over together with the command's name and
// summary.
const CommandRegistration registration{{"frames", N_("replay a recording or trace as the camera; print each frame"), run}};

} // namespace
} // namespace lumitra::cli
