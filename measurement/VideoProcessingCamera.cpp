#include "measurement/VideoProcessingCamera.h"

#include "capture/VideoProcessing.h"

namespace lumitra {

bool VideoProcessingCamera::startRecording() { return video_.startRecording(); }
void VideoProcessingCamera::stopRecording() { video_.stopRecording(); }
int VideoProcessingCamera::counter() const { return video_.counter(); }
void VideoProcessingCamera::setCounter(int counter) { video_.setCounter(counter); }

bool VideoProcessingCamera::isTorchOff()
{
    const CaptureDevice* device = video_.videoDevice();
    return device != nullptr && device->torchMode() == TorchMode::Off;
}

void VideoProcessingCamera::switchTorchAndFlashOn()
{
    CaptureDevice* device = video_.videoDevice();
    if (device == nullptr)
        return;
    // The lock's outcome is not examined: a device that refuses it simply
    // keeps its torch as it is.
    device->lockForConfiguration();
    device->setTorchMode(TorchMode::On);
    device->setFlashMode(FlashMode::On);
    device->unlockForConfiguration();
}

} // namespace lumitra
