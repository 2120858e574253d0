#pragma once

#include "capture/LightCheck.h"
#include "capture/LightCheckRun.h"
#include "platform/camera/CaptureDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace lumitra::cli {

// `lumitra cameras`: each camera with its id, its formats, whether its
// exposure and white balance can be held fixed and whether it has a light;
// `measured` (if any) is marked as the one a measurement films with.
std::string cameraList(const std::vector<std::shared_ptr<platform::camera::CaptureDevice>>& cameras,
                       const platform::camera::CaptureDevice* measured);

// "640x480 at 30 fps, 1280x720 at 5-10 fps": each size once, smallest first.
std::string formatList(std::vector<platform::camera::CaptureFormatOption> formats);

// What to do about a light problem, as a user can.
const char* lightAdvice(capture::LightProblem problem);

// The live line of a running check.
std::string lightCheckLine(const capture::LightCheckTally& tally, double elapsed, double seconds);

// What the check found and whether the camera will do, with what to change
// when it will not.
std::string lightCheckVerdict(const capture::LightCheckOutcome& outcome);

} // namespace lumitra::cli
