/*
 * Holds a device's modes in memory and applies the configuration rules to them. Each setter first
 * asks mayConfigure() for the lock, then checks support, and only then stores the value and calls
 * modesChanged(). A refused change leaves the stored mode alone and does not reach modesChanged().
 */
#include "platform/camera/ConfigurableCaptureDevice.h"

#include "platform/foundation/Log.h"

namespace lumitra::platform::camera {

ConfigurableCaptureDevice::ConfigurableCaptureDevice(std::string name, CaptureDeviceType type,
                                                     CaptureDevicePosition position, CaptureCapabilities capabilities)
    : name_(std::move(name)), type_(type), position_(position), capabilities_(std::move(capabilities))
{
}

bool ConfigurableCaptureDevice::lockForConfiguration()
{
    // Locks are counted, so after two locks one unlock still leaves the device configurable.
    ++locks_;
    return true;
}

void ConfigurableCaptureDevice::unlockForConfiguration()
{
    // A surplus unlock is ignored; a negative count would make the next lock ineffective.
    if (locks_ > 0)
        --locks_;
}

// Only a missing lock is logged; setters drop unsupported values silently.
bool ConfigurableCaptureDevice::mayConfigure(const char* what) const
{
    if (locks_ > 0)
        return true;
    LUMITRA_WARNING("%s: %s ignored: the device is not locked for configuration", name_.c_str(), what);
    return false;
}

void ConfigurableCaptureDevice::setExposureMode(int mode)
{
    if (!mayConfigure("exposure mode") || !isExposureModeSupported(mode))
        return;
    exposureMode_ = mode;
    // Runs after the field is stored, and also when the new mode equals the old one.
    modesChanged();
}

void ConfigurableCaptureDevice::setWhiteBalanceMode(int mode)
{
    if (!mayConfigure("white-balance mode") || !isWhiteBalanceModeSupported(mode))
        return;
    whiteBalanceMode_ = mode;
    modesChanged();
}

void ConfigurableCaptureDevice::setFocusMode(int mode)
{
    if (!mayConfigure("focus mode") || !isFocusModeSupported(mode))
        return;
    focusMode_ = mode;
    modesChanged();
}

void ConfigurableCaptureDevice::setAutoFocusRangeRestriction(int restriction)
{
    if (!mayConfigure("focus range restriction") || !isAutoFocusRangeRestrictionSupported())
        return;
    // The support query takes no value, so the range of 0 to 2 is checked here.
    if (restriction < FocusRangeRestriction::kNone || restriction > FocusRangeRestriction::kFar)
        return;
    rangeRestriction_ = restriction;
    modesChanged();
}

void ConfigurableCaptureDevice::setAutomaticallyEnablesLowLightBoostWhenAvailable(bool enabled)
{
    if (!mayConfigure("low-light boost") || !isLowLightBoostSupported())
        return;
    lowLightBoost_ = enabled;
    modesChanged();
}

void ConfigurableCaptureDevice::setTorchMode(TorchMode mode)
{
    if (!mayConfigure("torch mode") || !hasTorch())
        return;
    torchMode_ = mode;
    modesChanged();
}

void ConfigurableCaptureDevice::setFlashMode(FlashMode mode)
{
    // Flash has no capability of its own here: it can be set only on a device with a torch.
    if (!mayConfigure("flash mode") || !hasTorch())
        return;
    flashMode_ = mode;
    modesChanged();
}

} // namespace lumitra::platform::camera
