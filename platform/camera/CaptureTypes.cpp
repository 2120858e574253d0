/*
 * Turns a device type into a short English phrase for display; a value outside the enumerators
 * yields plain "camera".
 */
#include "platform/camera/CaptureTypes.h"

namespace lumitra {

const char* captureDeviceTypeName(CaptureDeviceType type)
{
    switch (type) {
    case CaptureDeviceType::DualCamera: return "dual camera";
    case CaptureDeviceType::WideAngleCamera: return "wide-angle camera";
    case CaptureDeviceType::TelephotoCamera: return "telephoto camera";
    }
    return "camera";
}

} // namespace lumitra
