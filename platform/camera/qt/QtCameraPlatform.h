#pragma once

#include "platform/camera/CameraPlatform.h"

namespace lumitra::platform::camera {

// The machine's cameras through Qt Multimedia. Desktop systems ask no
// permission: access reads as authorized while a camera is connected, and
// as denied without one. A camera of no particular side (a webcam) counts
// as a back camera; every camera is taken for a wide-angle one.
class QtCameraPlatform final : public CameraPlatform {
public:
    // With `externalLight`, cameras without a torch report one (see
    // QtCaptureDevice).
    explicit QtCameraPlatform(bool externalLight = false) : externalLight_(externalLight) {}

    AuthorizationStatus authorizationStatusForVideo() const override;
    void requestAccessForVideo(std::function<void(bool granted)> completion) override;
    bool hasDeviceDiscovery() const override { return true; }
    std::vector<std::shared_ptr<CaptureDevice>> discoverDevices(const std::vector<CaptureDeviceType>& types,
                                                                CaptureDevicePosition position) const override;
    std::shared_ptr<CaptureDevice> defaultVideoDevice() const override;

private:
    bool externalLight_;
};

} // namespace lumitra::platform::camera
