#pragma once

#include "capture/ChosenCamera.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/camera/CaptureDevice.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumitra::capture {

// Where a measurement's frames come from, once the user's choice is
// decided: the camera platform to film with, and what it stands for.
struct FrameSource {
    enum class Kind { MachineCamera, Recording, Sample };
    Kind kind = Kind::MachineCamera;
    // Recording and Sample: the file that plays.
    std::filesystem::path recording;
    // Recording: the user's name for the camera that made it.
    std::optional<std::string> recordingCameraName;
    // Sample: it plays because the machine has no camera, not by choice.
    bool forLackOfCamera = false;

    // The choice that could not be used, and why (the platform's words);
    // the source is then what stood in for it.
    struct Refusal {
        ChosenCamera::Kind chosen = ChosenCamera::Kind::MachineCamera;
        std::string name; // the recording's path or the camera's id
        std::string reason;
    };
    std::optional<Refusal> refused;

    std::shared_ptr<platform::camera::CameraPlatform> cameras;

    // The sample measures, but its values are nobody's and not stored.
    bool isDemonstration() const { return kind == Kind::Sample; }
    // The machine's camera a measurement films with; none for a file.
    std::shared_ptr<platform::camera::CaptureDevice> machineCamera() const;
    // What films, as the choice that would film it (a machine camera by its
    // id); no external light.
    ChosenCamera asChoice() const;
};

// How the frame sources are opened: the machine's cameras (made only when
// they are needed) and a recording by its file.
struct CameraOpeners {
    std::function<std::unique_ptr<platform::camera::CameraPlatform>()> machineCameras;
    std::function<std::shared_ptr<platform::camera::CaptureDevice>(const std::filesystem::path&)> recording;
};

// Decides what `choice` films with: the chosen recording or camera when it
// can be used; else the machine's usual camera; else the bundled sample.
// A recording that is the bundled sample is the sample.
FrameSource chooseCamera(const ChosenCamera& choice, const CameraOpeners& openers);

// Every camera of `cameras`, at any position, in the platform's order.
std::vector<std::shared_ptr<platform::camera::CaptureDevice>> everyCameraOf(const platform::camera::CameraPlatform& cameras);

} // namespace lumitra::capture
