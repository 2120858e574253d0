#pragma once

#include "platform/camera/CaptureTypes.h"

#include <functional>

namespace lumitra::measurement {

// The platform's answer to "may this program use the camera?" and how to
// ask the user.
struct CameraAccess {
    std::function<platform::camera::AuthorizationStatus()> authorizationStatus;
    // Asks the user; the answer may arrive on another thread.
    std::function<void(std::function<void(bool granted)>)> requestAccess;
};

// True only when access is granted; otherwise logs why not.
bool isCameraAllowed(platform::camera::AuthorizationStatus status);

// The screen's permission request: logs the status and asks when it is
// not yet determined.
void cameraRequest(const CameraAccess& access);

} // namespace lumitra::measurement
