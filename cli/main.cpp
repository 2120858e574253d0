// The `lumitra` command.
#include "cli/BuiltInPulse.h"
#include "measurement/Data.h"
#include "measurement/DeviceModel.h"
#include "measurement/Resources.h"
#include "measurement/TuningSettings.h"
#include "platform/Log.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"
#include "processing/VectorUtils.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lumitra;

constexpr const char* kUsage =
    "usage: lumitra [--version] [--help] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  estimate   run both estimators over a built-in fingertip trace\n"
    "\n"
    "shared options:\n"
    "  --settings DIR   read the tuning settings from DIR\n"
    "  --machine ID     use the tuning row of machine identifier ID\n"
    "  --verbose        print debug log lines\n";

constexpr const char* kEstimateUsage =
    "usage: lumitra estimate [--hr BPM] [--seconds S] [shared options]\n"
    "\n"
    "Builds a fingertip trace with a pulse of BPM beats a minute (default 72)\n"
    "lasting S seconds (default 30) at 15 frames a second, runs the heart-rate\n"
    "estimator on every selected frame as a measurement would, and prints the\n"
    "accepted estimates, their median and the SpO2 estimate.\n";

struct Options {
    double heartrate = 72.0;
    double seconds = 30.0;
};

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

int runEstimate(const Options& options)
{
    Utils::loadAllSettings();
    const auto& settings = TuningSettings::shared();
    Data& data = Data::instance();
    HeartrateProcessing& heartrateProcessing = HeartrateProcessing::instance();

    const ColourTrace trace = builtInPulseTrace(options.heartrate, options.seconds);
    const int window = settings.heartrate().integer("rawDataSize");
    const int skip = settings.heartrate().integer("skipFramesBetweenMeasurements");
    const float valid = static_cast<float>(settings.heartrate().integer("TTValidPercent"));
    if (window < 2 || static_cast<size_t>(window) > trace.red.size()) {
        std::fprintf(stderr, "lumitra: the heart-rate window (%d frames) does not fit a %.0f s trace\n", window,
                     options.seconds);
        return 2;
    }

    std::printf("device model %s, window %d frames, every %d frames, accept at %.0f%%\n",
                Utils::platformString().c_str(), window, skip, static_cast<double>(valid));
    for (size_t frame = 0; frame < trace.red.size(); ++frame) {
        data.addRedValue(trace.red[frame]);
        data.addGreenValue(trace.green[frame]);
        data.addBlueValue(trace.blue[frame]);
        data.addHRValue(trace.red[frame]);
        if (data.rawHRValues().size() < static_cast<size_t>(window) || skip <= 0 || (frame + 1) % skip != 0)
            continue;
        auto estimate = heartrateProcessing.calculateHeartrate();
        const bool accepted = estimate.diffPercent >= valid;
        std::printf("frame %4zu: %6.1f bpm, diffPercent %5.1f %s\n", frame + 1,
                    static_cast<double>(estimate.heartrate), static_cast<double>(estimate.diffPercent),
                    accepted ? "accepted" : "rejected");
        if (accepted) {
            data.addHeartrateValue(estimate.heartrate);
            data.addFourierValues(std::move(estimate));
        }
    }

    Spo2Processing& spo2Processing = Spo2Processing::instance();
    const float spo2 = spo2Processing.calculateSpo2(nullptr);
    if (data.heartrateValues().empty())
        std::printf("heart rate: -- (no estimate accepted)\n");
    else
        std::printf("heart rate: %.0f bpm (median of %zu accepted estimates; trace built at %.0f bpm)\n",
                    static_cast<double>(VectorUtils::medianOf(data.heartrateValues())), data.heartrateValues().size(),
                    options.heartrate);
    std::printf("spo2: %.1f%%\n", static_cast<double>(spo2));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("lumitra %s\n", LUMITRA_VERSION);
        return 0;
    }
    if (args[0] != "estimate") {
        std::fprintf(stderr, "lumitra: unknown command '%.*s'\n%s", static_cast<int>(args[0].size()), args[0].data(),
                     kUsage);
        return 2;
    }

    Options options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            std::fputs(kEstimateUsage, stdout);
            return 0;
        } else if (arg == "--verbose") {
            Log::setLevel(LogLevel::Debug);
        } else if ((arg == "--hr" || arg == "--seconds") && hasValue) {
            double value = 0;
            if (!parseNumber(argv[i + 2], value) || value <= 0) {
                std::fprintf(stderr, "lumitra estimate: %.*s needs a positive number, not '%s'\n",
                             static_cast<int>(arg.size()), arg.data(), argv[i + 2]);
                return 2;
            }
            (arg == "--hr" ? options.heartrate : options.seconds) = value;
            ++i;
        } else if (arg == "--settings" && hasValue) {
            Resources::setSettingsDirectory(std::string(args[++i]));
        } else if (arg == "--machine" && hasValue) {
            setMachineIdentifierOverride(std::string(args[++i]));
        } else {
            std::fprintf(stderr, "lumitra estimate: unknown or incomplete option '%.*s'\n%s",
                         static_cast<int>(arg.size()), arg.data(), kEstimateUsage);
            return 2;
        }
    }
    return runEstimate(options);
}
