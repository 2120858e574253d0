#pragma once

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumitra::platform::camera {

// The platform's cameras: access permission and discovery.
class CameraPlatform {
public:
    virtual ~CameraPlatform() = default;

    virtual AuthorizationStatus authorizationStatusForVideo() const = 0;
    // Answers once with granted or not; the answer may come from another
    // thread.
    virtual void requestAccessForVideo(std::function<void(bool granted)> completion) = 0;

    // False where the discovery facility is missing; defaultVideoDevice()
    // is then the only way to a camera.
    virtual bool hasDeviceDiscovery() const = 0;
    // The cameras of the given types at the given position, in a stable
    // order.
    virtual std::vector<std::shared_ptr<CaptureDevice>> discoverDevices(const std::vector<CaptureDeviceType>& types,
                                                                        CaptureDevicePosition position) const = 0;
    virtual std::shared_ptr<CaptureDevice> defaultVideoDevice() const = 0;
};

// A fixed set of devices: recordings, traces, the synthetic fingertip, or
// test devices. Discovery returns them in the order they were added.
class FixedCameraPlatform final : public CameraPlatform {
public:
    FixedCameraPlatform() = default;
    explicit FixedCameraPlatform(std::vector<std::shared_ptr<CaptureDevice>> devices);

    void addDevice(std::shared_ptr<CaptureDevice> device) { devices_.push_back(std::move(device)); }
    void setHasDeviceDiscovery(bool available) { discovery_ = available; }

    AuthorizationStatus authorizationStatusForVideo() const override { return status_; }
    void requestAccessForVideo(std::function<void(bool granted)> completion) override;
    bool hasDeviceDiscovery() const override { return discovery_; }
    std::vector<std::shared_ptr<CaptureDevice>> discoverDevices(const std::vector<CaptureDeviceType>& types,
                                                                CaptureDevicePosition position) const override;
    // The first device added, or none.
    std::shared_ptr<CaptureDevice> defaultVideoDevice() const override;

private:
    std::vector<std::shared_ptr<CaptureDevice>> devices_;
    AuthorizationStatus status_ = AuthorizationStatus::Authorized;
    bool discovery_ = true;
};

} // namespace lumitra::platform::camera
