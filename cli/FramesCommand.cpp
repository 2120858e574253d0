// `lumitra frames`: a recording or a trace through the camera path, one line
// per delivered frame.
#include "capture/VideoDelegate.h"
#include "capture/VideoProcessing.h"
#include "cli/Command.h"
#include "cli/NumberArguments.h"
#include "cli/SharedOptions.h"
#include "measurement/TuningSettings.h"
#include "platform/CameraPlatform.h"
#include "platform/RecordingCaptureDevice.h"
#include "platform/TraceCaptureDevice.h"
#include "platform/VirtualClockQueue.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace lumitra::cli {
namespace {

constexpr const char* kUsage =
    "usage: lumitra frames FILE [--rate HZ] [shared options]\n"
    "\n"
    "Replays FILE as the back camera at 15 frames a second, as fast as the\n"
    "machine allows, and prints each frame's levels as CSV: the time since the\n"
    "camera started, red, green, blue and the pulse value. FILE is a video\n"
    "(any format FFmpeg reads) or a colour trace: a CSV file with the header\n"
    "\"R,G,B\" or a .npy array of N x 3 float64 values.\n"
    "\n"
    "  --rate HZ   samples a second of a trace file (default 30)\n";

bool isTraceFile(const std::filesystem::path& file)
{
    const auto extension = file.extension().string();
    return extension == ".csv" || extension == ".npy";
}

class PrintingDelegate final : public VideoDelegate {
public:
    PrintingDelegate(VideoProcessing& camera, const MainQueue& queue) : camera_(camera), queue_(queue) {}
    void updateMeasurements(float red, float green, float blue, float hr) override
    {
        camera_.setCounter(camera_.counter() + 1);
        std::printf("%.6f,%.3f,%.3f,%.3f,%.3f\n", durationToSeconds(queue_.now() - camera_.before()),
                    static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue),
                    static_cast<double>(hr));
    }

private:
    VideoProcessing& camera_;
    const MainQueue& queue_;
};

int run(const std::vector<std::string>& args)
{
    std::optional<std::filesystem::path> file;
    double rate = TraceCaptureDevice::kDefaultSampleRate;
    SharedOptions shared;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kSharedOptionsHelp, stdout);
            return kExitOk;
        }
        if (arg == "--rate") {
            if (i + 1 >= args.size() || !parseNumber(args[i + 1], rate) || rate <= 0) {
                std::fprintf(stderr, "lumitra frames: --rate needs a positive number of samples a second\n");
                return kExitUsage;
            }
            ++i;
            continue;
        }
        const auto consumed = shared.parse(args, i);
        if (consumed == SharedOptions::kError)
            return kExitUsage;
        if (consumed > 0) {
            i += consumed - 1;
            continue;
        }
        if (arg.starts_with("-") || file) {
            std::fprintf(stderr, "lumitra frames: unexpected argument '%s'\n%s", arg.c_str(), kUsage);
            return kExitUsage;
        }
        file = arg;
    }
    if (!file) {
        std::fprintf(stderr, "lumitra frames: needs a FILE\n%s", kUsage);
        return kExitUsage;
    }
    shared.apply();
    Utils::loadAllSettings();

    std::shared_ptr<CaptureDevice> device;
    if (isTraceFile(*file))
        device = std::make_shared<TraceCaptureDevice>(*file, rate);
    else
        device = std::make_shared<RecordingCaptureDevice>(*file);
    FixedCameraPlatform cameras({device});
    VirtualClockQueue queue;
    VideoProcessing camera(cameras, TuningSettings::shared(), queue);
    PrintingDelegate printer(camera, queue);
    camera.setDelegate(&printer);
    if (!camera.startRecording())
        return kExitFailure;
    std::printf("seconds,red,green,blue,pulse\n");
    queue.run();
    camera.stopRecording();
    if (auto* recording = dynamic_cast<RecordingCaptureDevice*>(device.get()); recording && !recording->problem().empty())
        return kExitFailure;
    return kExitOk;
}

const CommandRegistration registration{{"frames", "replay a recording or trace as the camera; print each frame", run}};

} // namespace
} // namespace lumitra::cli
