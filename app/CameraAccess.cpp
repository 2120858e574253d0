/*
 * Turns a camera authorization status into a yes or no with a log line, and asks for access while
 * no decision has been made. The two functions share no state: isCameraAllowed() judges a status
 * it is given, while cameraRequest() reads the status itself through the callbacks in CameraAccess
 * and reports the outcome in the log alone.
 */
#include "app/CameraAccess.h"

#include "platform/Log.h"

namespace lumitra {

namespace Utils {
// True for Authorized alone; Denied and Unknown leave the switch together and share the last log
// line.
bool isCameraAllowed(CameraAuthorization status)
{
    switch (status) {
    case CameraAuthorization::Authorized:
        return true;
    case CameraAuthorization::Restricted:
        LUMITRA_INFO("You've been restricted from using the camera on this device. Without camera access this app "
                     "won't work. Please contact the device owner so they can give you access.");
        return false;
    case CameraAuthorization::NotDetermined:
        LUMITRA_INFO("Camera access not determined. Ask for permission.");
        return false;
    case CameraAuthorization::Denied:
    case CameraAuthorization::Unknown:
        break;
    }
    LUMITRA_INFO("No camera....");
    return false;
}
} // namespace Utils

void cameraRequest(const CameraAccess& access)
{
    // An empty status callback counts as Unknown, so it ends at the final log line instead of
    // failing.
    const CameraAuthorization status =
        access.authorizationStatus ? access.authorizationStatus() : CameraAuthorization::Unknown;
    switch (status) {
    case CameraAuthorization::NotDetermined:
        LUMITRA_INFO("video cam is not determined - trying to get access");
        // The answer handler captures nothing, so it may run after this function has returned.
        if (access.requestAccess)
            access.requestAccess([](bool granted) {
                if (granted)
                    LUMITRA_INFO("Granted access to video cam");
                else
                    LUMITRA_INFO("Not granted access to video cam");
            });
        return;
    case CameraAuthorization::Restricted:
        LUMITRA_INFO("video cam is restricted");
        return;
    case CameraAuthorization::Denied:
        LUMITRA_INFO("video cam is denied");
        return;
    case CameraAuthorization::Authorized:
        LUMITRA_INFO("video cam is allowed");
        return;
    case CameraAuthorization::Unknown:
        break;
    }
    LUMITRA_INFO("video cam is not allowed - unknown authorization denial");
}

} // namespace lumitra
