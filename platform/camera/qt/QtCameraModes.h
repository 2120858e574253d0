#pragma once

#include "platform/camera/CaptureTypes.h"

#include <QCamera>

#include <optional>

namespace lumitra::platform::camera {

// The platform's mode numbers in Qt's terms, where Qt has the mode:
// 0 locked is Qt's manual mode, 2 continuous automatic is Qt's automatic
// mode; 1 (automatic once) has no Qt counterpart. Qt has no auto-focus
// range restriction and no low-light boost: those report unsupported.
std::optional<QCamera::ExposureMode> exposureModeFor(int mode);
std::optional<QCamera::WhiteBalanceMode> whiteBalanceModeFor(int mode);
std::optional<QCamera::FocusMode> focusModeFor(int mode);
QCamera::TorchMode torchModeFor(TorchMode mode);
QCamera::FlashMode flashModeFor(FlashMode mode);
CaptureDevicePosition positionFor(QCameraDevice::Position position);

} // namespace lumitra::platform::camera
