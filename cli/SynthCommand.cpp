// `lumitra synth`: a fingertip video from the pulse model.
#include "cli/Command.h"
#include "cli/NumberArguments.h"
#include "cli/SharedOptions.h"
#include "platform/camera/FingertipModel.h"
#include "platform/media/VideoFileEncoder.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    "usage: lumitra synth -o FILE [--hr BPM] [--seconds S] [options] [shared options]\n"
    "\n"
    "Writes a video of a fingertip on a lit camera lens, made by the pulse\n"
    "model: a pulse of BPM beats a minute with a dicrotic notch, breathing,\n"
    "vignetting, sensor noise and a settling period. The same options give the\n"
    "same file. H.264 where FFmpeg has it, else MPEG-4; the container follows\n"
    "the file name (.mp4, .mkv, .avi).\n"
    "\n"
    "  -o, --output FILE  the video to write (refuses to replace a file unless --force)\n"
    "  --hr BPM           heart rate (default 72)\n"
    "  --seconds S        length (default 60)\n"
    "  --fps N            frames a second (default 30, as a phone records)\n"
    "  --size WxH         frame size (default 192x144)\n"
    "  --seed N           noise seed (default 1)\n"
    "  --noise LEVELS     sensor noise, standard deviation in levels (default 1.5)\n"
    "  --quality CRF      H.264 quality, lower is better (default 20)\n"
    "  --levels R,G,B     steady colour levels at the centre (default 248,60,10)\n"
    "  --pulse R,G,B      how far each level dips at a beat (default 0.8,5,3)\n"
    "  --force            replace FILE if it exists\n";

int fail(const char* format, const std::string& detail)
{
    std::fprintf(stderr, "lumitra synth: ");
    std::fprintf(stderr, format, detail.c_str());
    std::fputc('\n', stderr);
    return kExitUsage;
}

// "R,G,B": three numbers from 0 to `largest`.
bool parseColour(const std::string& text, double& red, double& green, double& blue, double largest)
{
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const bool parsed = parseNumber(text.substr(0, first), red) &&
                        parseNumber(text.substr(first + 1, second - first - 1), green) &&
                        parseNumber(text.substr(second + 1), blue);
    const auto inRange = [largest](double value) { return value >= 0 && value <= largest; };
    return parsed && inRange(red) && inRange(green) && inRange(blue);
}

int run(AppContext& context, const std::vector<std::string>& args)
{
    FingertipParameters parameters;
    double seconds = 60.0;
    VideoFileEncoder::Settings settings;
    std::optional<std::filesystem::path> output;
    bool force = false;
    SharedOptions shared;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kSharedOptionsHelp, stdout);
            return kExitOk;
        }
        if (arg == "--force") {
            force = true;
            continue;
        }
        const bool takesValue = arg == "-o" || arg == "--output" || arg == "--hr" || arg == "--seconds" ||
                                arg == "--fps" || arg == "--size" || arg == "--seed" || arg == "--noise" ||
                                arg == "--quality" || arg == "--levels" || arg == "--pulse";
        if (takesValue) {
            if (i + 1 >= args.size())
                return fail("%s needs a value", arg);
            const std::string& value = args[++i];
            double number = 0;
            long long integer = 0;
            if (arg == "-o" || arg == "--output") {
                output = value;
            } else if (arg == "--hr") {
                if (!parseNumber(value, number) || number < 20 || number > 250)
                    return fail("--hr needs a heart rate between 20 and 250 beats a minute, not '%s'", value);
                parameters.heartrateBpm = number;
            } else if (arg == "--seconds") {
                if (!parseNumber(value, number) || number <= 0 || number > 3600)
                    return fail("--seconds needs a length between 0 and 3600 seconds, not '%s'", value);
                seconds = number;
            } else if (arg == "--fps") {
                if (!parseInteger(value, integer) || integer < 1 || integer > 240)
                    return fail("--fps needs a whole number of frames a second (1 to 240), not '%s'", value);
                settings.framesPerSecond = static_cast<int>(integer);
            } else if (arg == "--size") {
                if (!parseFrameSize(value, settings.width, settings.height) || settings.width % 2 ||
                    settings.height % 2 || settings.width < 16 || settings.height < 16)
                    return fail("--size needs WIDTHxHEIGHT, both even and at least 16, not '%s'", value);
            } else if (arg == "--seed") {
                if (!parseInteger(value, integer) || integer < 0)
                    return fail("--seed needs a whole number of 0 or more, not '%s'", value);
                parameters.seed = static_cast<std::uint64_t>(integer);
            } else if (arg == "--noise") {
                if (!parseNumber(value, number) || number < 0 || number > 50)
                    return fail("--noise needs a level between 0 and 50, not '%s'", value);
                parameters.sensorNoise = number;
            } else if (arg == "--levels" || arg == "--pulse") {
                double red = 0, green = 0, blue = 0;
                const bool levels = arg == "--levels";
                if (!parseColour(value, red, green, blue, levels ? 255.0 : 50.0))
                    return fail(levels ? "--levels needs R,G,B, each from 0 to 255, not '%s'"
                                       : "--pulse needs R,G,B, each from 0 to 50, not '%s'",
                                value);
                if (levels) {
                    parameters.red = red;
                    parameters.green = green;
                    parameters.blue = blue;
                } else {
                    parameters.redPulse = red;
                    parameters.greenPulse = green;
                    parameters.bluePulse = blue;
                }
            } else if (arg == "--quality") {
                if (!parseInteger(value, integer) || integer < 0 || integer > 51)
                    return fail("--quality needs a whole number from 0 to 51, not '%s'", value);
                settings.quality = static_cast<int>(integer);
            }
            continue;
        }
        if (const auto rejected = shared.takeOrReject(args, i, "synth"))
            return *rejected;
    }
    shared.apply(context);
    if (!output)
        return fail("%s", "needs the file to write: -o FILE");
    std::error_code fsError;
    if (!force && std::filesystem::exists(*output, fsError))
        return fail("%s exists; pass --force to replace it", output->string());

    std::string error;
    auto encoder = VideoFileEncoder::create(*output, settings, error);
    if (!encoder) {
        std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
        return kExitFailure;
    }
    const FingertipModel model(parameters);
    BgraImage image(settings.width, settings.height);
    const auto frames = static_cast<long long>(seconds * settings.framesPerSecond + 0.5);
    for (long long i = 0; i < frames; ++i) {
        model.render(static_cast<double>(i) / settings.framesPerSecond, static_cast<std::uint64_t>(i), true, image);
        if (!encoder->encodeFrame(image, error)) {
            std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
            return kExitFailure;
        }
    }
    if (!encoder->finish(error)) {
        std::fprintf(stderr, "lumitra synth: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("%s: %lld frames, %dx%d at %d fps (%s), %.0f bpm, seed %llu\n", output->string().c_str(), frames,
                settings.width, settings.height, settings.framesPerSecond, encoder->codecName(),
                parameters.heartrateBpm, static_cast<unsigned long long>(parameters.seed));
    return kExitOk;
}

const CommandRegistration registration{{"synth", "write a synthetic fingertip video", run}};

} // namespace
} // namespace lumitra::cli
