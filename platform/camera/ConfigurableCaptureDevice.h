#pragma once

#include "platform/camera/CaptureDevice.h"

#include <set>

namespace lumitra::platform::camera {

// What a device can be set to.
struct CaptureCapabilities {
    std::set<int> exposureModes{0, 1, 2};
    std::set<int> whiteBalanceModes{0, 1, 2};
    std::set<int> focusModes{0, 1, 2};
    bool autoFocusRangeRestriction = true;
    bool lowLightBoost = false;
    bool torch = true;
};

// The configuration and torch half of a capture device, kept as state: the
// lock, the modes and the torch, for devices whose modes cannot act on a
// real sensor (recordings, traces, the synthetic fingertip) or that apply
// them elsewhere. Setters outside a lock or with unsupported values are
// refused with a warning, as a camera would refuse them.
class ConfigurableCaptureDevice : public CaptureDevice {
public:
    ConfigurableCaptureDevice(std::string name, CaptureDeviceType type, CaptureDevicePosition position,
                              CaptureCapabilities capabilities);

    std::string localizedName() const override { return name_; }
    CaptureDeviceType deviceType() const override { return type_; }
    CaptureDevicePosition position() const override { return position_; }

    bool lockForConfiguration() override;
    void unlockForConfiguration() override;
    bool isLockedForConfiguration() const { return locks_ > 0; }

    bool isExposureModeSupported(int mode) const override { return capabilities_.exposureModes.contains(mode); }
    int exposureMode() const override { return exposureMode_; }
    void setExposureMode(int mode) override;

    bool isWhiteBalanceModeSupported(int mode) const override { return capabilities_.whiteBalanceModes.contains(mode); }
    int whiteBalanceMode() const override { return whiteBalanceMode_; }
    void setWhiteBalanceMode(int mode) override;

    bool isFocusModeSupported(int mode) const override { return capabilities_.focusModes.contains(mode); }
    int focusMode() const override { return focusMode_; }
    void setFocusMode(int mode) override;

    bool isAutoFocusRangeRestrictionSupported() const override { return capabilities_.autoFocusRangeRestriction; }
    int autoFocusRangeRestriction() const override { return rangeRestriction_; }
    void setAutoFocusRangeRestriction(int restriction) override;

    bool isLowLightBoostSupported() const override { return capabilities_.lowLightBoost; }
    bool automaticallyEnablesLowLightBoostWhenAvailable() const override { return lowLightBoost_; }
    void setAutomaticallyEnablesLowLightBoostWhenAvailable(bool enabled) override;

    bool hasTorch() const override { return capabilities_.torch; }
    TorchMode torchMode() const override { return torchMode_; }
    void setTorchMode(TorchMode mode) override;
    FlashMode flashMode() const override { return flashMode_; }
    void setFlashMode(FlashMode mode) override;

protected:
    // Called after a mode has taken effect, for devices that pass it on.
    virtual void modesChanged() {}

private:
    bool mayConfigure(const char* what) const;

    std::string name_;
    CaptureDeviceType type_;
    CaptureDevicePosition position_;
    CaptureCapabilities capabilities_;
    int locks_ = 0;
    int exposureMode_ = CaptureMode::kContinuousAutomatic;
    int whiteBalanceMode_ = CaptureMode::kContinuousAutomatic;
    int focusMode_ = CaptureMode::kContinuousAutomatic;
    int rangeRestriction_ = FocusRangeRestriction::kNone;
    bool lowLightBoost_ = false;
    TorchMode torchMode_ = TorchMode::Off;
    FlashMode flashMode_ = FlashMode::Off;
};

} // namespace lumitra::platform::camera
