// `lumitra synth`: a fingertip video from the pulse model.
#include "cli/Command.h"
#include "cli/MediaModule.h"
#include "cli/Modules.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/SharedOptions.h"
#include "platform/camera/FingertipModel.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace lumitra::cli {
namespace {

// Only marked with N_, since a constant is fixed before main() sets up the message catalogue.
constexpr const char* kUsage =
    N_("usage: lumitra synth -o FILE [--hr BPM] [--seconds S] [options] [shared options]\n"
    "\n"
    "Writes a video of a fingertip on a lit camera lens, made by the pulse\n"
    "model: a pulse of BPM beats a minute with a dicrotic notch, breathing,\n"
    "vignetting, sensor noise and a settling period. The same options give the\n"
    "same file. H.264 where FFmpeg has it, else MPEG-4; the container follows\n"
    "the file name (.mp4, .mkv, .avi).\n"
    "\n");

// Prints one line on standard error and returns kExitUsage, so a caller can report and leave in a
// single return statement. `format` must hold exactly one %s, as `detail` is its only argument.
int fail(const char* format, const std::string& detail)
{
    std::fprintf(stderr, _("lumitra synth: "));
    std::fprintf(stderr, format, detail.c_str());
    std::fputc('\n', stderr);
    return kExitUsage;
}

// "R,G,B": three numbers from 0 to `largest`.
bool parseColour(const std::string& text, double& red, double& green, double& blue, double largest)
{
    const auto first = text.find(',');
    // Without a first comma this becomes npos as well, so the next test covers both cases: "10,20"
    // has first = 2 and second = npos and is refused.
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const bool parsed = parseNumber(text.substr(0, first), red) &&
                        parseNumber(text.substr(first + 1, second - first - 1), green) &&
                        parseNumber(text.substr(second + 1), blue);
    // Both limits are allowed. A NaN fails both comparisons and so is refused too.
    const auto inRange = [largest](double value) { return value >= 0 && value <= largest; };
    return parsed && inRange(red) && inRange(green) && inRange(blue);
}

// What the command line sets, with the defaults for options left out. run() takes it apart by
// position in a structured binding, so adding or moving a member means changing that binding as
// well.
struct Options {
    platform::camera::FingertipParameters parameters;
    double seconds = 60.0;
    platform::media::VideoFileEncoder::Settings settings;
    // Stays empty without -o; run() then refuses to go on.
    std::optional<std::filesystem::path> output;
    bool force = false;
    SharedOptions shared;
};

Outcome readOptions(const std::vector<std::string>& args, Options& options)
{
    // Every value is checked as it is read; `fail` names the option and the value.
    const auto checked = [](auto take) {
        // `take` returns null for a good value, or a message format with one %s for the refused
        // value. Null becomes an empty Outcome, a message becomes the exit code from fail().
        // `take` is captured by copy because the returned function outlives this call.
        return [take](const std::string& value) -> Outcome {
            if (const auto problem = take(value))
                return fail(problem, value);
            return std::nullopt;
        };
    };
    // Scratch space shared by the numeric options below. Their lambdas hold it by reference, so it
    // must live until parse() returns; a number reaches `options` only after its range check.
    double number = 0;
    long long integer = 0;
    // Builds the check for both colour options: `levels` chooses the limit (255 or 50), the
    // message and the fields to fill. It is captured by value, as this parameter is gone by the
    // time the check runs.
    const auto colour = [&](bool levels) {
        return checked([&, levels](const std::string& value) -> const char* {
            double red = 0, green = 0, blue = 0;
            // Parsed into locals first, so a refused colour leaves the parameters unchanged.
            if (!parseColour(value, red, green, blue, levels ? 255.0 : 50.0))
                return levels ? _("--levels needs R,G,B, each from 0 to 255, not '%s'")
                              : _("--pulse needs R,G,B, each from 0 to 50, not '%s'");
            (levels ? options.parameters.red : options.parameters.redPulse) = red;
            (levels ? options.parameters.green : options.parameters.greenPulse) = green;
            (levels ? options.parameters.blue : options.parameters.bluePulse) = blue;
            return nullptr;
        });
    };
    OptionTable table("synth", {
        {"-o, --output", N_("FILE"), N_("the video to write (refuses to replace a file unless --force)"),
         [&](const std::string& value) -> Outcome {
             // Only stored here: whether the file may be replaced is decided in run(), when
             // --force has been seen wherever it stands among the arguments.
             options.output = value;
             return std::nullopt;
         }},
        {"--hr", N_("BPM"), N_("heart rate (default 72)"), checked([&](const std::string& value) -> const char* {
             // Both ends are allowed: 20 and 250 pass, 19.9 is refused.
             if (!parseNumber(value, number) || number < 20 || number > 250)
                 return _("--hr needs a heart rate between 20 and 250 beats a minute, not '%s'");
             options.parameters.heartrateBpm = number;
             return nullptr;
         })},
        {"--seconds", N_("S"), N_("length (default 60)"), checked([&](const std::string& value) -> const char* {
             // Zero is refused but 3600 is allowed.
             if (!parseNumber(value, number) || number <= 0 || number > 3600)
                 return _("--seconds needs a length between 0 and 3600 seconds, not '%s'");
             options.seconds = number;
             return nullptr;
         })},
        {"--fps", N_("N"), N_("frames a second (default 30, as a phone records)"),
         checked([&](const std::string& value) -> const char* {
             if (!parseInteger(value, integer) || integer < 1 || integer > 240)
                 return _("--fps needs a whole number of frames a second (1 to 240), not '%s'");
             options.settings.framesPerSecond = static_cast<int>(integer);
             return nullptr;
         })},
        {"--size", N_("WxH"), N_("frame size (default 192x144)"), checked([&](const std::string& value) -> const char* {
             // The size goes straight into the settings and is tested there: 193x144 fails on its
             // odd width, 14x16 on the minimum. A refusal ends the command, so run() does not use
             // the refused size.
             if (!parseFrameSize(value, options.settings.width, options.settings.height) || options.settings.width % 2 ||
                 options.settings.height % 2 || options.settings.width < 16 || options.settings.height < 16)
                 return _("--size needs WIDTHxHEIGHT, both even and at least 16, not '%s'");
             return nullptr;
         })},
        {"--seed", N_("N"), N_("noise seed (default 1)"), checked([&](const std::string& value) -> const char* {
             if (!parseInteger(value, integer) || integer < 0)
                 return _("--seed needs a whole number of 0 or more, not '%s'");
             // The cast relies on the test above: -1 would turn into 18446744073709551615.
             options.parameters.seed = static_cast<std::uint64_t>(integer);
             return nullptr;
         })},
        {"--noise", N_("LEVELS"), N_("sensor noise, standard deviation in levels (default 1.5)"),
         checked([&](const std::string& value) -> const char* {
             if (!parseNumber(value, number) || number < 0 || number > 50)
                 return _("--noise needs a level between 0 and 50, not '%s'");
             options.parameters.sensorNoise = number;
             return nullptr;
         })},
        {"--quality", N_("CRF"), N_("H.264 quality, lower is better (default 20)"),
         checked([&](const std::string& value) -> const char* {
             if (!parseInteger(value, integer) || integer < 0 || integer > 51)
                 return _("--quality needs a whole number from 0 to 51, not '%s'");
             options.settings.quality = static_cast<int>(integer);
             return nullptr;
         })},
        {"--levels", N_("R,G,B"), N_("steady colour levels at the centre (default 248,60,10)"), colour(true)},
        {"--pulse", N_("R,G,B"), N_("how far each level dips at a beat (default 0.8,5,3)"), colour(false)},
        {"--force", "", N_("replace FILE if it exists"), setTrue(options.force)},
    });
    return table.withUsage({kUsage, {}, 21}).withShared(options.shared).parse(args);
}

// Reads the options, puts the shared ones into force, settles the output file, gets the media
// module, then renders and encodes one frame at a time. A step that fails returns its exit code at
// once, and the cheap refusals come before the module is asked for or a frame is made.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    Options options;
    // A value here means that reading the options already settled the exit code, as after a bad
    // value.
    if (const auto done = readOptions(args, options))
        return *done;
    // These names refer to the members of `options` in the order of their declaration; they are
    // not copies.
    const auto& [parameters, seconds, settings, output, force, shared] = options;
    shared.apply(context);
    if (!output)
        return fail("%s", _("needs the file to write: -o FILE"));
    // Has to come before createVideoWriter, so that an existing file is refused without --force
    // before a writer is opened on it.
    if (const auto refused = refuseOutputFiles(context, "synth", {{output->string(), N_("a video")}}, force))
        return *refused;

    std::string error;
    // Asked for only now, so mistakes in the options are reported even where the module cannot be
    // had.
    const MediaModule* media = mediaModule(error);
    if (!media)
        return moduleMissing("synth", error);
    auto encoder = media->createVideoWriter(*output, settings, error);
    if (!encoder) {
        std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
        return kExitFailure;
    }
    const platform::camera::FingertipModel model(parameters);
    // One image serves all frames; it takes its size from the same settings as the encoder, so the
    // two agree.
    platform::media::BgraImage image(settings.width, settings.height);
    // Adding 0.5 before the cut to a whole number rounds to the nearest frame: 1.99 seconds at 30
    // fps is 59.7, plus 0.5 is 60.2, so 60 frames and not 59.
    const auto frames = static_cast<long long>(seconds * settings.framesPerSecond + 0.5);
    for (long long i = 0; i < frames; ++i) {
        // The time is worked out from the frame number instead of being added up, so rounding
        // errors do not grow with the length: at 30 fps frame 45 is at 1.5 seconds.
        model.render(static_cast<double>(i) / settings.framesPerSecond, static_cast<std::uint64_t>(i), true, image);
        if (!encoder->encodeFrame(image, error)) {
            std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
            return kExitFailure;
        }
    }
    // Finishing can still fail after every frame was accepted, so the success line is printed only
    // after this.
    if (!encoder->finish(error)) {
        std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
        return kExitFailure;
    }
    // The seed is cast because %llu demands unsigned long long, which a 64-bit integer type need
    // not be.
    std::printf(_("%s: %lld frames, %dx%d at %d fps (%s), %.0f bpm, seed %llu\n"), output->string().c_str(), frames,
                settings.width, settings.height, settings.framesPerSecond, encoder->codecName(),
                parameters.heartrateBpm, static_cast<unsigned long long>(parameters.seed));
    return kExitOk;
}

// Constructing this object registers the command before main() looks through commands(). No other
// code names it, so its object file has to be linked in for `synth` to exist.
const CommandRegistration registration{{"synth", N_("write a synthetic fingertip video"), run}};

} // namespace
} // namespace lumitra::cli
