/*
 * Resolves a user's choice to the one source that will film, falling from a chosen recording or
 * camera to the machine's default and then to the bundled sample. A choice that fails is carried
 * along as a Refusal, so the caller can tell what was replaced and why. The resulting FrameSource
 * can be turned back into a choice with asChoice().
 */
#include "capture/FrameSource.h"

#include "capture/VideoProcessing.h"
#include "platform/camera/BundledSample.h"
#include "platform/foundation/Log.h"

namespace lumitra::capture {

namespace {

using platform::camera::CaptureDevice;
using platform::camera::FixedCameraPlatform;

// Wraps one device in a platform of its own, so that code picking a camera from the platform can
// find no other.
std::shared_ptr<FixedCameraPlatform> onlyDevice(std::shared_ptr<CaptureDevice> device)
{
    auto cameras = std::make_shared<FixedCameraPlatform>();
    cameras->addDevice(std::move(device));
    return cameras;
}

FrameSource recordingSource(std::shared_ptr<CaptureDevice> device, const std::filesystem::path& file,
                            std::optional<std::string> cameraName)
{
    FrameSource source;
    // The file decides the kind, not the choice: picking the bundled sample as a recording still
    // yields Sample, and the camera name is then dropped.
    source.kind = platform::camera::isBundledSample(file) ? FrameSource::Kind::Sample : FrameSource::Kind::Recording;
    source.recording = file;
    if (source.kind == FrameSource::Kind::Recording)
        source.recordingCameraName = std::move(cameraName);
    source.cameras = onlyDevice(std::move(device));
    return source;
}

std::shared_ptr<CaptureDevice> cameraWithId(const platform::camera::CameraPlatform& cameras, const std::string& id)
{
    // The first match wins. Null tells chooseCamera() to record a refusal.
    for (auto& device : everyCameraOf(cameras))
        if (device->uniqueId() == id)
            return device;
    return nullptr;
}

} // namespace

std::shared_ptr<CaptureDevice> FrameSource::machineCamera() const
{
    if (kind != Kind::MachineCamera || !cameras)
        return nullptr;
    return VideoProcessing::backFacingCameraOf(*cameras);
}

// Without a machine camera the id is empty, which chooseCamera() reads as a request for the
// default one.
ChosenCamera FrameSource::asChoice() const
{
    switch (kind) {
    case Kind::Recording: return ChosenCamera::file(recording, recordingCameraName);
    case Kind::Sample: return ChosenCamera::sample();
    case Kind::MachineCamera: break;
    }
    const auto camera = machineCamera();
    return ChosenCamera::machine(camera ? camera->uniqueId() : std::string());
}

std::vector<std::shared_ptr<CaptureDevice>> everyCameraOf(const platform::camera::CameraPlatform& cameras)
{
    using platform::camera::CaptureDevicePosition;
    using platform::camera::CaptureDeviceType;
    // Without discovery only the default device can be asked for, so the list has one entry or
    // none.
    if (!cameras.hasDeviceDiscovery()) {
        auto device = cameras.defaultVideoDevice();
        return device ? std::vector{device} : std::vector<std::shared_ptr<CaptureDevice>>{};
    }
    std::vector<std::shared_ptr<CaptureDevice>> found;
    // The order of positions is the order of the result: back cameras first, front ones last.
    for (const auto position : {CaptureDevicePosition::Back, CaptureDevicePosition::Unspecified, CaptureDevicePosition::Front})
        for (auto& device : cameras.discoverDevices(
                 {CaptureDeviceType::DualCamera, CaptureDeviceType::WideAngleCamera, CaptureDeviceType::TelephotoCamera}, position))
            found.push_back(std::move(device));
    return found;
}

FrameSource chooseCamera(const ChosenCamera& choice, const CameraOpeners& openers)
{
    std::optional<FrameSource::Refusal> refused;
    if (choice.kind == ChosenCamera::Kind::Recording) {
        auto recording = openers.recording(choice.recording);
        std::string error;
        // Opening is the test of whether the recording can be used. On failure its error text
        // becomes the reason of the refusal.
        if (recording->openInput(error))
            return recordingSource(std::move(recording), choice.recording, choice.recordingCameraName);
        refused = FrameSource::Refusal{ChosenCamera::Kind::Recording, choice.recording.string(), error};
    }

    FrameSource source;
    if (choice.kind != ChosenCamera::Kind::Sample) {
        // The machine's cameras are created only here, so a recording that opens, or the sample
        // chosen outright, never touches them.
        std::shared_ptr<platform::camera::CameraPlatform> machine = openers.machineCameras();
        // An empty id is not a refusal: it goes straight on to the default device.
        if (choice.kind == ChosenCamera::Kind::MachineCamera && !choice.cameraId.empty()) {
            if (auto chosen = cameraWithId(*machine, choice.cameraId)) {
                source.cameras = onlyDevice(std::move(chosen));
                return source;
            }
            refused = FrameSource::Refusal{ChosenCamera::Kind::MachineCamera, choice.cameraId, "it is not connected"};
        }
        // Refused recordings and refused camera ids both arrive here, and the whole platform is
        // passed on, not a single device.
        if (machine->defaultVideoDevice()) {
            source.cameras = std::move(machine);
            source.refused = std::move(refused);
            if (source.refused)
                LUMITRA_WARNING("camera: %s cannot be used (%s); the machine's camera films instead", source.refused->name.c_str(),
                                source.refused->reason.c_str());
            return source;
        }
    }

    const std::filesystem::path sample = platform::camera::bundledSamplePath();
    // This assignment replaces the whole source, so the two fields below must be set after it. The
    // sample is not opened here, unlike a chosen recording.
    source = recordingSource(openers.recording(sample), sample, std::nullopt);
    source.forLackOfCamera = choice.kind != ChosenCamera::Kind::Sample;
    source.refused = std::move(refused);
    if (source.refused)
        LUMITRA_WARNING("camera: %s cannot be used (%s); the sample plays instead", source.refused->name.c_str(),
                        source.refused->reason.c_str());
    return source;
}

} // namespace lumitra::capture
