/*
 * Translates the platform's camera settings into Qt's enums, and Qt's camera position back into
 * the platform's. The functions are stateless. Exposure, white balance and focus take plain
 * integers and return an empty optional where there is no match, so callers must check before
 * applying the result; torch, flash and position always return a value.
 */
#include "platform/camera/qt/QtCameraModes.h"

#include <QCameraDevice>

namespace lumitra::platform::camera {

std::optional<QCamera::ExposureMode> exposureModeFor(int mode)
{
    switch (mode) {
    case CaptureMode::kLocked: return QCamera::ExposureManual;
    case CaptureMode::kContinuousAutomatic: return QCamera::ExposureAuto;
    // Covers automatic-once as well as numbers outside the known modes.
    default: return std::nullopt;
    }
}

std::optional<QCamera::WhiteBalanceMode> whiteBalanceModeFor(int mode)
{
    switch (mode) {
    case CaptureMode::kLocked: return QCamera::WhiteBalanceManual;
    case CaptureMode::kContinuousAutomatic: return QCamera::WhiteBalanceAuto;
    default: return std::nullopt;
    }
}

std::optional<QCamera::FocusMode> focusModeFor(int mode)
{
    switch (mode) {
    case CaptureMode::kLocked: return QCamera::FocusModeManual;
    case CaptureMode::kContinuousAutomatic: return QCamera::FocusModeAuto;
    default: return std::nullopt;
    }
}

QCamera::TorchMode torchModeFor(TorchMode mode)
{
    switch (mode) {
    case TorchMode::Off: return QCamera::TorchOff;
    case TorchMode::On: return QCamera::TorchOn;
    case TorchMode::Auto: return QCamera::TorchAuto;
    }
    // Reached only when the enum holds a value not listed above; the torch then stays off.
    return QCamera::TorchOff;
}

QCamera::FlashMode flashModeFor(FlashMode mode)
{
    switch (mode) {
    case FlashMode::Off: return QCamera::FlashOff;
    case FlashMode::On: return QCamera::FlashOn;
    case FlashMode::Auto: return QCamera::FlashAuto;
    }
    return QCamera::FlashOff;
}

CaptureDevicePosition positionFor(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::FrontFace: return CaptureDevicePosition::Front;
    // A desktop's camera has no side; it is the one to hold a finger to.
    case QCameraDevice::BackFace:
    case QCameraDevice::UnspecifiedPosition: return CaptureDevicePosition::Back;
    }
    // An unlisted position value is treated like an unspecified one.
    return CaptureDevicePosition::Back;
}

} // namespace lumitra::platform::camera
