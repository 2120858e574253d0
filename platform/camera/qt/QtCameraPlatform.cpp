/*
 * Answers each camera question by asking Qt Multimedia afresh, so a camera plugged in or removed
 * counts from the next call on. Permission is derived from the list of video inputs, and both
 * lookups wrap Qt's description of a camera in a new QtCaptureDevice that carries the external
 * light setting.
 */
#include "platform/camera/qt/QtCameraPlatform.h"

#include "platform/camera/qt/QtCameraModes.h"
#include "platform/camera/qt/QtCaptureDevice.h"

#include <QMediaDevices>

#include <algorithm>

namespace lumitra::platform::camera {

AuthorizationStatus QtCameraPlatform::authorizationStatusForVideo() const
{
    return QMediaDevices::videoInputs().isEmpty() ? AuthorizationStatus::Denied : AuthorizationStatus::Authorized;
}

void QtCameraPlatform::requestAccessForVideo(std::function<void(bool granted)> completion)
{
    // Runs before this call returns; an empty completion is skipped because calling an empty
    // std::function throws.
    if (completion)
        completion(authorizationStatusForVideo() == AuthorizationStatus::Authorized);
}

std::vector<std::shared_ptr<CaptureDevice>> QtCameraPlatform::discoverDevices(
    const std::vector<CaptureDeviceType>& types, CaptureDevicePosition position) const
{
    std::vector<std::shared_ptr<CaptureDevice>> found;
    // Each device is built as a wide-angle camera, so a request without that type can match none.
    if (std::find(types.begin(), types.end(), CaptureDeviceType::WideAngleCamera) == types.end())
        return found;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        if (positionFor(device.position()) == position)
            found.push_back(std::make_shared<QtCaptureDevice>(device, externalLight_));
    return found;
}

std::shared_ptr<CaptureDevice> QtCameraPlatform::defaultVideoDevice() const
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return std::make_shared<QtCaptureDevice>(device, externalLight_);
}

} // namespace lumitra::platform::camera
