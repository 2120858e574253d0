/*
 * Reads the options that say where a measurement's frames come from, and opens that source as a
 * capture device. The option rows write into the fields as they are parsed, conflict() then judges
 * the combination, and open() builds the device for the chosen kind. Without any source option the
 * kind stays at the bundled sample. The same fields decide whose SpO2 calibration applies.
 */
#include "cli/MeasurementSource.h"

#include "capture/VideoProcessing.h"
#include "cli/Command.h"
#include "cli/MediaModule.h"
#include "cli/NumberArguments.h"
#include "cli/StandardInputFile.h"
#include "cli/StandardStreams.h"
#include "platform/camera/BundledSample.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/SyntheticCaptureDevice.h"
#include "platform/foundation/Translation.h"

namespace lumitra::cli {

// The rows' actions hold `this` and the `command` pointer, so this object must stay where it is
// and both must outlive the table.
std::vector<Option> MeasurementSource::options(const char* command)
{
    // The last source given wins here, but each one is counted, so conflict() can refuse "--video
    // a --trace b", and also "--video a --video b".
    const auto choose = [this](Kind chosen) -> Outcome {
        kind = chosen;
        ++kindsChosen;
        return std::nullopt;
    };
    const auto chooseFile = [this, choose](Kind chosen) {
        // `chosen` is captured by value, since the action runs long after chooseFile has returned.
        return [this, choose, chosen](const std::string& name) {
            file = name;
            return choose(chosen);
        };
    };
    return {
        {"--video", N_("FILE"), N_("a video recording of a fingertip (any common format; '-':\nstandard input)"), chooseFile(Kind::Video)},
        {"--trace", N_("FILE"),
         N_("mean colours per frame: CSV with header R,G,B, or .npy (N x 3);\n"
         "a CSV with header time,R,G,B (milliseconds) plays at its own times\n('-': standard input)"),
         chooseFile(Kind::Trace)},
        {"--rate", N_("HZ"), N_("the frame rate of a trace without times (default 30)"),
         [this, command](const std::string& text) -> Outcome {
             if (!parseNumberWithin(text, kLowestRate, kHighestRate, rate))
                 return usageError(command, withValues(_("--rate needs a number of frames a second %1"), {_(kRateRange)}));
             rateGiven = true;
             return std::nullopt;
         }},
        {"--camera-name", N_("NAME"),
         N_("with --video or --trace: the camera that made the recording, whose\nSpO2 calibration applies"),
         [this, command](const std::string& name) -> Outcome {
             if (name.empty())
                 return usageError(command, _("--camera-name needs a name"));
             cameraName = name;
             return std::nullopt;
         }},
        {"--synthetic", "", N_("the synthetic fingertip, 60 s, at --hr BPM (default 72)"),
         [choose](const std::string&) { return choose(Kind::Synthetic); }},
        {"--hr", N_("BPM"), "",
         [this, command](const std::string& bpm) -> Outcome {
             if (!parseNumber(bpm, syntheticBpm) || syntheticBpm < 20 || syntheticBpm > 250)
                 return usageError(command, _("--hr needs a heart rate between 20 and 250"));
             return std::nullopt;
         }},
        {"--camera", "", N_("the machine's camera, in real time (cover it and its light)"),
         [choose, command](const std::string&) -> Outcome {
#if LUMITRA_DRAW_MODULE
             (void)command;
             return choose(Kind::Camera);
#else
             (void)choose;
             // The row exists in this build too, so --camera is answered with the reason and an
             // alternative.
             return usageError(command, _("this build has no camera support (it was built without Qt); use --video"));
#endif
         }},
        {"--external-light", "", N_("with --camera: the finger is lit by a lamp, the camera has no torch"),
         setTrue(externalLight)},
    };
}

std::string MeasurementSource::conflict() const
{
    // Checked first, because the checks below rely on `kind`, which holds only the last source
    // given. They wait until all options are read, so "--rate 25 --trace f" is as good as the
    // other order.
    if (kindsChosen > 1)
        return _("choose one source: --video, --trace, --synthetic or --camera");
    if (kind != Kind::Trace && rateGiven)
        return _("--rate belongs to --trace");
    if (externalLight && kind != Kind::Camera)
        return _("--external-light belongs to --camera");
    if (cameraName && kind != Kind::Video && kind != Kind::Trace)
        return _("--camera-name belongs to --video or --trace (the machine's camera is known by its own name)");
    return {};
}

const char* MeasurementSource::demonstrationName() const
{
    if (kind == Kind::Synthetic)
        return _("the synthetic fingertip");
    if (kind == Kind::Sample || (kind == Kind::Video && platform::camera::isBundledSample(file)))
        return _("the bundled sample recording");
    return nullptr;
}

// `media` is used only for the sample and for videos, and must not be null for those; the other
// kinds leave it alone.
std::shared_ptr<platform::camera::CaptureDevice> MeasurementSource::open(const MediaModule* media, std::string& error)
{
    std::filesystem::path path = file;
    if ((kind == Kind::Video || kind == Kind::Trace) && isStandardStream(file)) {
        // Held by the member and not by a local, so the kept file is still there while the
        // returned device reads from it.
        standardInput_ = std::make_shared<StandardInputFile>();
        if (!standardInput_->keep(error))
            return nullptr;
        path = standardInput_->path();
    }
    // The device knows only the path of the kept file, so its message goes through named() when
    // the input was "-".
    const auto refused = [&] {
        if (standardInput_)
            error = standardInput_->named(error);
        return nullptr;
    };
    switch (kind) {
    case Kind::Sample:
    case Kind::Video: {
        auto device = media->openVideo(kind == Kind::Sample ? platform::camera::bundledSamplePath() : path);
        // Opening here reports an unusable file through `error`, before the caller gets a device.
        if (!device->openInput(error))
            return refused();
        return device;
    }
    case Kind::Trace: {
        auto device = std::make_shared<platform::camera::TraceCaptureDevice>(path, rate);
        if (!device->openInput(error))
            return refused();
        // conflict() cannot see this case, since only the opened trace tells whether it has times.
        if (device->hasTimes() && rateGiven) {
            error = withValues(_("%1: has a time column, so its frames come at their own times; --rate is only "
                                  "for traces without times"), {inputName(file)});
            // Returned without refused(), as inputName() has already put the input's name into the
            // message.
            return nullptr;
        }
        return device;
    }
    case Kind::Synthetic: {
        platform::camera::FingertipParameters parameters;
        parameters.heartrateBpm = syntheticBpm;
        // The 60 seconds are also promised in the help text of --synthetic; change both together.
        return std::make_shared<platform::camera::SyntheticCaptureDevice>(parameters, 60.0);
    }
    case Kind::Camera: break; // the machine's cameras, chosen by the live camera
    }
    // For the camera `error` is left untouched, so the caller has to tell this null from a
    // failure.
    return nullptr;
}

std::optional<history::CalibrationSource> MeasurementSource::calibrationSource(
    const platform::camera::CameraPlatform* liveCameras) const
{
    // Comes before the camera name: the bundled sample given with --video gets no calibration even
    // if --camera-name is there.
    if (demonstrationName())
        return std::nullopt;
    if (kind == Kind::Camera && liveCameras) {
        const auto camera = capture::VideoProcessing::backFacingCameraOf(*liveCameras);
        // A camera without a name has nothing to find its calibration by, so it gets none.
        if (camera && !camera->localizedName().empty())
            return history::CalibrationSource::camera(camera->localizedName());
        return std::nullopt;
    }
    if (cameraName)
        return history::CalibrationSource::named(*cameraName);
    return std::nullopt;
}

Option stopAfterOption(const char* command, std::optional<double>& stopAfter)
{
    // `stopAfter` is captured by reference and must outlive the option.
    return {"--stop-after", N_("S"), N_("press STOP after S seconds"), [command, &stopAfter](const std::string& text) -> Outcome {
                // Parsed into a local first, so a refused text leaves `stopAfter` as it was.
                double seconds = 0;
                if (!parseNumberWithin(text, 0, kLongestSeconds, seconds))
                    return usageError(command, withValues(_("--stop-after needs a number of seconds %1"), {_(kSecondsRange)}));
                stopAfter = seconds;
                return std::nullopt;
            }};
}

} // namespace lumitra::cli
