#pragma once

#include "platform/media/FrameSize.h"

namespace lumitra::platform::camera {

// Camera access, in the platform's numbering.
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

enum class CaptureDeviceType { DualCamera, WideAngleCamera, TelephotoCamera };
enum class CaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };

enum class TorchMode { Off = 0, On = 1, Auto = 2 };
enum class FlashMode { Off = 0, On = 1, Auto = 2 };

// Exposure, white-balance and focus modes are plain integers in the
// platform's numbering, because the tuning settings hold them that way.
namespace CaptureMode {
constexpr int kLocked = 0;
constexpr int kAutomaticOnce = 1;
constexpr int kContinuousAutomatic = 2;
} // namespace CaptureMode

// Auto-focus range restriction values: 0 none, 1 near, 2 far.
namespace FocusRangeRestriction {
constexpr int kNone = 0;
constexpr int kNear = 1;
constexpr int kFar = 2;
} // namespace FocusRangeRestriction

// Only the low-quality preset is used: 192 x 144 pixels.
enum class SessionPreset { Low };

constexpr media::FrameSize frameSizeOf(SessionPreset) { return {192, 144}; }


} // namespace lumitra::platform::camera
