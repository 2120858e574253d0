#pragma once

#include "evaluation/EvaluationRecording.h"
#include "evaluation/RecordingResult.h"
#include "processing/BeatTimer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lumitra::tuning {
class TuningSettings;
} // namespace lumitra::tuning

namespace lumitra::platform::camera {
class CaptureDevice;
} // namespace lumitra::platform::camera

namespace lumitra::evaluation {

class DefaultsRecycler;

// The camera that replays a video recording, not opened yet. Only the
// programs that link a video decoder have one to give, so that the others
// need not load it to measure traces.
using VideoOpener = std::function<std::shared_ptr<platform::camera::CaptureDevice>(const std::filesystem::path& file)>;

struct EvaluationOptions {
    bool runHeartrate = true;
    bool runSpo2 = true;
    // STOP is tapped this long after START; 0: the measurement runs until it
    // ends or the recording does.
    double limitSeconds = 60.0;
    // The device model whose row the settings are (the old SpO2 algorithm's
    // window depends on it).
    std::string deviceModelKey = "iphone6";
    // Store a finished measurement as the application does, in a fresh data
    // directory made for this measurement alone and removed afterwards. When
    // false nothing is stored anywhere (tuning sweeps).
    bool storeInFreshDataDirectory = true;
    // Where those data directories go (see FreshDataDirectory); empty: each
    // is a new temporary folder.
    std::filesystem::path dataDirectoriesInside;
    // Where their defaults in memory come from and go back to, for the next
    // measurement; none: each is a new one.
    DefaultsRecycler* defaultsRecycler = nullptr;
    // The beat timer's; the strap's intervals are always judged by the defaults.
    processing::BeatTimerSettings beatTimer;
    // Also measure the heart rate's seconds of a trace with the independent
    // rate (tools/independent-rate), to hold the estimator against.
    bool independentRate = false;
    // How video recordings are replayed; without it they cannot be measured.
    VideoOpener openVideo;
};

// One whole measurement of a recording with the given settings (START at
// `startSecond` into it), compared with the reference: each side's reference
// is the median of the readings over the seconds that went into its final
// value (the windows of the newest 11 accepted heart rates; the windows of
// all accepted SpO2 values), or over the seconds measured when the side did
// not complete. Frame counter c is taken to cover [(c - 1) / 15, c / 15) s
// of the recording from START.
RecordingResult evaluateMeasurement(const EvaluationRecording& recording, int startSecond,
                                    const tuning::TuningSettings& settings, const EvaluationOptions& options);

} // namespace lumitra::evaluation
