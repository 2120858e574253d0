#pragma once

#include "capture/LightCheck.h"
#include "capture/MeasurementCamera.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/queue/MainQueue.h"
#include "tuning/TuningSettings.h"

#include <functional>
#include <string>

namespace lumitra::capture {

// What a light check of a camera found.
struct LightCheckOutcome {
    // Why the camera did not film; None when it did.
    CameraStartProblem startProblem = CameraStartProblem::None;
    std::string cameraName;
    double seconds = 0; // how long its frames were watched
    bool sourceEnded = false; // a recording ran out before the time was up
    LightCheckTally tally;

    // A measurement keeps 15 frames a second; a camera much below that
    // leaves the estimators too few.
    static constexpr double kLeastFramesPerSecond = 12.0;
    double framesPerSecond() const { return seconds > 0 ? tally.frames() / seconds : 0.0; }
    bool enoughFrames() const { return framesPerSecond() >= kLeastFramesPerSecond; }
    // Filmed for the whole time, fast enough, and lit well in most frames.
    bool willDo() const
    {
        return startProblem == CameraStartProblem::None && !sourceEnded && enoughFrames() && tally.mostlyGood();
    }
};

// Films with the camera a measurement of `cameras` would use, in its modes
// and with its torch, for `seconds`, and checks the light of every frame;
// runs `queue` until then. `progress` hears of each checked frame.
LightCheckOutcome runLightCheck(platform::camera::CameraPlatform& cameras, const tuning::TuningSettings& settings,
                                platform::queue::MainQueue& queue, const std::string& deviceRow, double seconds,
                                const std::function<void(const LightCheckTally&, double elapsed)>& progress = {});

} // namespace lumitra::capture
