/*
 * Decides from the platform's authorization status whether the camera may be used, and asks the
 * user when that is still open. The yes-or-no check only reads the status it is given, while the
 * request fetches the status itself and may put a question whose answer is just logged. A caller
 * that needs the outcome has to read the status again.
 */
#include "measurement/CameraAccess.h"

#include "platform/foundation/Log.h"

namespace lumitra::measurement {

bool isCameraAllowed(platform::camera::AuthorizationStatus status)
{
    switch (status) {
    case platform::camera::AuthorizationStatus::Authorized:
        return true;
    case platform::camera::AuthorizationStatus::Restricted:
        LUMITRA_DEBUG("You've been restricted from using the camera on this device. Without camera access this app "
                     "won't work. Please contact the device owner so they can give you access.");
        return false;
    case platform::camera::AuthorizationStatus::NotDetermined:
        LUMITRA_DEBUG("Camera access not determined. Ask for permission.");
        return false;
    case platform::camera::AuthorizationStatus::Denied:
        break;
    }
    // Denied, or any status the platform may add.
    LUMITRA_DEBUG("No camera....");
    return false;
}

void cameraRequest(const CameraAccess& access)
{
    // Calling an empty std::function throws std::bad_function_call, so this one is tested here and
    // requestAccess before its own call.
    if (!access.authorizationStatus) {
        LUMITRA_DEBUG("video cam is not allowed - unknown authorization denial");
        return;
    }
    switch (access.authorizationStatus()) {
    case platform::camera::AuthorizationStatus::NotDetermined:
        LUMITRA_DEBUG("video cam is not determined - trying to get access");
        if (access.requestAccess)
            access.requestAccess([](bool granted) {
                // The callback captures nothing, so it can run late or on another thread without
                // depending on the CameraAccess object.
                if (granted)
                    LUMITRA_DEBUG("Granted access to video cam");
                else
                    LUMITRA_DEBUG("Not granted access to video cam");
            });
        return;
    case platform::camera::AuthorizationStatus::Restricted:
        LUMITRA_DEBUG("video cam is restricted");
        return;
    case platform::camera::AuthorizationStatus::Denied:
        LUMITRA_DEBUG("video cam is denied");
        return;
    case platform::camera::AuthorizationStatus::Authorized:
        LUMITRA_DEBUG("video cam is allowed");
        return;
    }
    LUMITRA_DEBUG("video cam is not allowed - unknown authorization denial");
}

} // namespace lumitra::measurement
