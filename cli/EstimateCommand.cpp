// `lumitra estimate`: both estimators over a built-in fingertip trace.
#include "cli/BuiltInPulse.h"
#include "cli/Command.h"
#include "lifecycle/AppContext.h"
#include "cli/OptionTable.h"
#include "cli/SharedOptions.h"
#include "measurement/MeasurementTraces.h"
#include "tuning/TuningSettings.h"
#include "processing/HeartrateProcessing.h"
#include "processing/Spo2Processing.h"
#include "processing/VectorUtils.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <cstdlib>

namespace lumitra::cli {
namespace {

// The defaults named in this text are written by hand and must agree with the starting values in
// run, 72 and 30.
constexpr const char* kUsage =
    N_("usage: lumitra estimate [--hr BPM] [--seconds S] [shared options]\n"
    "\n"
    "Builds a fingertip trace with a pulse of BPM beats a minute (default 72)\n"
    "lasting S seconds (default 30) at 15 frames a second, runs the heart-rate\n"
    "estimator on every selected frame as a measurement would, and prints the\n"
    "accepted estimates, their median and the SpO2 estimate.\n");

bool parsePositive(const std::string& text, double& value)
{
    // strtod leaves `end` where it stopped reading. Text without a number leaves it at the start,
    // and trailing characters leave it before the terminator, so "72" and "7.5" pass while "",
    // "72bpm" and "0" are refused.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && value > 0;
}

// Where a positive number goes; the option named when the value is not one.
std::function<Outcome(const std::string&)> positiveInto(const char* option, double& target)
{
    // The target is held by reference, so the variable must live until the table has parsed the
    // arguments. Refused text leaves the target as it was.
    return [option, &target](const std::string& text) -> Outcome {
        double value = 0;
        if (!parsePositive(text, value)) {
            std::fprintf(stderr, _("lumitra estimate: %s needs a positive number\n"), option);
            return kExitUsage;
        }
        target = value;
        return std::nullopt;
    };
}

// Checks the arguments and the window first, then replays the trace frame by frame through the
// heart-rate estimator and once as a whole through the SpO2 estimator.
int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    double heartrateBpm = 72.0;
    double seconds = 30.0;
    SharedOptions shared;
    OptionTable table("estimate", {
        {"--hr", N_("BPM"), "", positiveInto("--hr", heartrateBpm), Option::WhenMissing::TakeEmpty},
        {"--seconds", N_("S"), "", positiveInto("--seconds", seconds), Option::WhenMissing::TakeEmpty},
    });
    // A value here is an exit code that ends the command at once; an empty result means go on.
    if (const auto done = table.withUsage({kUsage}).withShared(shared).parse(args))
        return *done;
    shared.apply(context);

    if (const auto failed = loadTuningSettings(context, "estimate"))
        return *failed;
    const auto& heartrate = context.tuning().heartrate();
    const int window = heartrate.windowFrames();
    const int skip = heartrate.skipFramesBetweenMeasurements;
    const float valid = static_cast<float>(heartrate.validPercent);
    const ColourTrace trace = builtInPulseTrace(heartrateBpm, seconds);
    // The test for fewer than 2 frames comes first, so the cast never sees a negative window,
    // which would turn into a huge unsigned number. The window must fit the trace, or the loop
    // below would never reach an estimate.
    if (window < 2 || static_cast<size_t>(window) > trace.red.size()) {
        std::fprintf(stderr, _("lumitra estimate: the heart-rate window (%d frames) does not fit a %.0f s trace\n"),
                     window, seconds);
        return kExitUsage;
    }

    measurement::MeasurementTraces data(context.tuning());
    processing::HeartrateProcessing heartrateProcessing(heartrate);
    processing::Spo2Processing spo2Processing(context.tuning().spo2(), context.deviceRow());
    std::printf(_("device model %s: window %d frames, an estimate every %d frames, accepted from %.0f%%\n"),
                context.deviceRow().c_str(), window, skip, static_cast<double>(valid));
    for (size_t frame = 0; frame < trace.red.size(); ++frame) {
        data.addRedValue(trace.red[frame]);
        data.addGreenValue(trace.green[frame]);
        data.addBlueValue(trace.blue[frame]);
        // The red channel doubles as the pulse signal, so it is stored twice: as a colour for SpO2
        // and as the series the heart rate is read from.
        data.addPulseValue(trace.red[frame]);
        // Frames are counted from 1 here. With a window of 100 and a skip of 15, the first
        // estimate comes at frame 105, the first multiple of 15 with a full window. A skip of 0 or
        // less is caught before the modulo, which would otherwise divide by zero.
        if (data.pulseValues().size() < static_cast<size_t>(window) || skip <= 0 || (frame + 1) % static_cast<size_t>(skip) != 0)
            continue;
        auto estimate = heartrateProcessing.calculateHeartrate(data.pulseValues());
        // The limit is inclusive: an estimate exactly at the valid percentage counts as accepted.
        const bool accepted = estimate.diffPercent >= valid;
        std::printf(_("frame %4zu: %6.1f bpm, diffPercent %5.1f %s\n"), frame + 1,
                    static_cast<double>(estimate.heartrate), static_cast<double>(estimate.diffPercent),
                    accepted ? _("accepted") : _("rejected"));
        if (accepted) {
            // The rate is read before the estimate is moved away on the next line; keep this
            // order.
            data.addHeartrateValue(estimate.heartrate);
            data.addHeartrateEstimate(std::move(estimate));
        }
    }

    // Runs once over the stored raw colours, whether or not a heart rate was accepted.
    const float spo2 = spo2Processing.calculateSpo2(
        {data.rawRedValues(), data.rawGreenValues(), data.rawBlueValues()}, nullptr);
    // The median is asked for only when there is at least one accepted value.
    if (data.heartrateValues().empty())
        std::printf(_("heart rate: -- (no estimate accepted)\n"));
    else
        std::printf(_("heart rate: %.0f bpm (median of %zu accepted estimates; the trace was built at %.0f bpm)\n"),
                    static_cast<double>(processing::medianOf(data.heartrateValues())), data.heartrateValues().size(),
                    heartrateBpm);
    if (spo2 > 0)
        std::printf(_("SpO2: %.0f%% (its colour swings are those of a healthy 96 %% to 98 %%)\n"), static_cast<double>(spo2));
    else
        std::printf(_("SpO2: -- (no valid value)\n"));
    // A run without an accepted estimate or a valid SpO2 still ends with success; the dashes in
    // the output tell the difference.
    return kExitOk;
}

// Constructing this object is what adds the command to the registry.
const CommandRegistration registration{{"estimate", N_("run both estimators over a built-in fingertip trace"), run}};

} // namespace
} // namespace lumitra::cli
