#include "measurement/CameraAccess.h"

#include "platform/foundation/Log.h"

namespace lumitra {

namespace Utils {
bool isCameraAllowed(AuthorizationStatus status)
{
    switch (status) {
    case AuthorizationStatus::Authorized:
        return true;
    case AuthorizationStatus::Restricted:
        LUMITRA_INFO("You've been restricted from using the camera on this device. Without camera access this app "
                     "won't work. Please contact the device owner so they can give you access.");
        return false;
    case AuthorizationStatus::NotDetermined:
        LUMITRA_INFO("Camera access not determined. Ask for permission.");
        return false;
    case AuthorizationStatus::Denied:
        break;
    }
    // Denied, or any status the platform may add.
    LUMITRA_INFO("No camera....");
    return false;
}
} // namespace Utils

void cameraRequest(const CameraAccess& access)
{
    if (!access.authorizationStatus) {
        LUMITRA_INFO("video cam is not allowed - unknown authorization denial");
        return;
    }
    switch (access.authorizationStatus()) {
    case AuthorizationStatus::NotDetermined:
        LUMITRA_INFO("video cam is not determined - trying to get access");
        if (access.requestAccess)
            access.requestAccess([](bool granted) {
                if (granted)
                    LUMITRA_INFO("Granted access to video cam");
                else
                    LUMITRA_INFO("Not granted access to video cam");
            });
        return;
    case AuthorizationStatus::Restricted:
        LUMITRA_INFO("video cam is restricted");
        return;
    case AuthorizationStatus::Denied:
        LUMITRA_INFO("video cam is denied");
        return;
    case AuthorizationStatus::Authorized:
        LUMITRA_INFO("video cam is allowed");
        return;
    }
    LUMITRA_INFO("video cam is not allowed - unknown authorization denial");
}

} // namespace lumitra
