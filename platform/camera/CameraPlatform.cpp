/*
 * Serves a fixed device list as the platform's cameras. The order of the list matters: discovery
 * keeps it and the default device is its front.
 */
#include "platform/camera/CameraPlatform.h"

#include <algorithm>

namespace lumitra::platform::camera {

FixedCameraPlatform::FixedCameraPlatform(std::vector<std::shared_ptr<CaptureDevice>> devices)
    : devices_(std::move(devices))
{
}

void FixedCameraPlatform::requestAccessForVideo(std::function<void(bool granted)> completion)
{
    // Files need no permission: a request that was never answered is
    // granted, an explicit refusal stays.
    if (status_ == AuthorizationStatus::NotDetermined)
        status_ = AuthorizationStatus::Authorized;
    // Called before this function returns, on the caller's thread; an empty completion is allowed.
    if (completion)
        completion(status_ == AuthorizationStatus::Authorized);
}

std::vector<std::shared_ptr<CaptureDevice>> FixedCameraPlatform::discoverDevices(
    const std::vector<CaptureDeviceType>& types, CaptureDevicePosition position) const
{
    std::vector<std::shared_ptr<CaptureDevice>> found;
    for (const auto& device : devices_) {
        // Positions must match exactly, so Unspecified is no wildcard. Likewise an empty type list
        // finds nothing.
        if (device->position() != position)
            continue;
        if (std::find(types.begin(), types.end(), device->deviceType()) != types.end())
            found.push_back(device);
    }
    return found;
}

std::shared_ptr<CaptureDevice> FixedCameraPlatform::defaultVideoDevice() const
{
    return devices_.empty() ? nullptr : devices_.front();
}

} // namespace lumitra::platform::camera
