#pragma once

#include "cli/OptionTable.h"
#include "history/Spo2CalibrationStore.h"
#include "platform/camera/TraceCaptureDevice.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumitra::platform::camera {
class CameraPlatform;
class CaptureDevice;
} // namespace lumitra::platform::camera

namespace lumitra::cli {

struct MediaModule;
class StandardInputFile;

// The --stop-after row of the commands that measure: STOP pressed after S seconds.
Option stopAfterOption(const char* command, std::optional<double>& stopAfter);

// Where a command's measurement takes its frames from (`measure`,
// `calibrate`), read from the same options.
struct MeasurementSource {
    enum class Kind { Sample, Video, Trace, Synthetic, Camera } kind = Kind::Sample;
    bool externalLight = false;
    std::string file;
    double rate = platform::camera::TraceCaptureDevice::kDefaultSampleRate;
    bool rateGiven = false;
    double syntheticBpm = 72.0;
    // The user's name for the camera that made a recording or trace: its
    // calibration's.
    std::optional<std::string> cameraName;
    int kindsChosen = 0;

    // The options' rows, for `command`'s table and messages.
    std::vector<Option> options(const char* command);
    // What is wrong with the options together, for a usage error; empty
    // when nothing is.
    std::string conflict() const;

    bool replaysVideo() const { return kind == Kind::Sample || kind == Kind::Video; }
    // The bundled sample (also when named with --video) and the synthetic
    // fingertip are nobody's measurement; null for the user's own frames.
    const char* demonstrationName() const;
    // The recording, trace or synthetic fingertip; null for the machine's
    // camera (chosen by the live camera) or with `error` naming the problem.
    // A FILE "-" is standard input, kept in a file as long as this source.
    std::shared_ptr<platform::camera::CaptureDevice> open(const MediaModule* media, std::string& error);
    // The camera whose calibration the measurement applies: the machine's
    // camera by its description, a recording by --camera-name; none for the
    // others.
    std::optional<history::CalibrationSource> calibrationSource(const platform::camera::CameraPlatform* liveCameras) const;

private:
    std::shared_ptr<StandardInputFile> standardInput_;
};

} // namespace lumitra::cli
