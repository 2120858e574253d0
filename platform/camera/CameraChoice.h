#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumitra::platform::camera {

// Which back camera a run measures with: a recording the user chose, else
// the machine's cameras, else the bundled sample recording, which plays in
// real time as if a finger lay on the lens.
struct CameraChoice {
    std::optional<std::filesystem::path> recording; // --video FILE
    bool externalLight = false;                      // a lamp lights the finger: webcams without a torch
    // The user's name for the camera that made the recording, by which its
    // SpO2 calibration is kept (--camera-name NAME); none: not calibrated.
    std::optional<std::string> recordingCameraName = {};
};

} // namespace lumitra::platform::camera
