#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumitra::capture {

// What the user chose to measure with: one of the machine's cameras, a
// recording of a fingertip, or the sample recording that ships with
// Lumitra. chooseCamera() (FrameSource.h) decides what is then filmed.
struct ChosenCamera {
    enum class Kind { MachineCamera, Recording, Sample };
    Kind kind = Kind::MachineCamera;
    // MachineCamera: the camera's id (CaptureDevice::uniqueId); empty: the
    // one a measurement films with by default.
    std::string cameraId;
    // A lamp lights the finger: a webcam without a torch measures too.
    bool externalLight = false;
    std::filesystem::path recording; // Recording
    // Recording: the user's name for the camera that made it, by which its
    // SpO2 calibration is kept; none: not calibrated.
    std::optional<std::string> recordingCameraName;

    static ChosenCamera machine(std::string cameraId = {}, bool externalLight = false)
    {
        return {Kind::MachineCamera, std::move(cameraId), externalLight, {}, std::nullopt};
    }
    static ChosenCamera file(std::filesystem::path recording, std::optional<std::string> cameraName = std::nullopt)
    {
        return {Kind::Recording, {}, false, std::move(recording), std::move(cameraName)};
    }
    static ChosenCamera sample() { return {Kind::Sample, {}, false, {}, std::nullopt}; }

    bool operator==(const ChosenCamera&) const = default;
};

} // namespace lumitra::capture
