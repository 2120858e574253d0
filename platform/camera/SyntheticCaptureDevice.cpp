/*
 * Feeds the paced stream with frames rendered on demand from the fingertip model. A frame counter
 * is the only clock: advance picks the next index and checks it against the optional duration, and
 * currentFrame turns that index into a model time, a noise index and a presentation time. Replays
 * therefore repeat the same frames for the same torch states.
 */
#include "platform/camera/SyntheticCaptureDevice.h"

#include "platform/media/FrameTiming.h"

#include <cmath>

namespace lumitra::platform::camera {

SyntheticCaptureDevice::SyntheticCaptureDevice(FingertipParameters parameters, std::optional<double> seconds,
                                               CaptureCapabilities capabilities)
    : PacedCaptureDevice("synthetic fingertip", CaptureDeviceType::WideAngleCamera, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      model_(parameters), seconds_(seconds)
{
}

bool SyntheticCaptureDevice::openInput(std::string& error)
{
    const auto& p = model_.parameters();
    // The negated comparison also rejects NaN, which would pass a plain "<= 0" test.
    if (!(p.heartrateBpm > 0) || !std::isfinite(p.heartrateBpm)) {
        error = "synthetic fingertip: the heart rate must be a positive number";
        return false;
    }
    if (seconds_ && !(*seconds_ >= 0)) {
        error = "synthetic fingertip: the duration must not be negative";
        return false;
    }
    return true;
}

bool SyntheticCaptureDevice::rewind(media::FrameSize size, std::string& error)
{
    if (size.width <= 0 || size.height <= 0) {
        error = "synthetic fingertip: no frame size";
        return false;
    }
    size_ = size;
    next_ = 0;
    return true;
}

bool SyntheticCaptureDevice::advance(const DropReporter&)
{
    const double seconds = static_cast<double>(next_) / media::FrameTiming::kFramesPerSecond;
    // The end is exclusive: 2 seconds yields frames 0 to 29, and 0 seconds yields none. The small
    // margin keeps rounding from letting an extra frame through.
    if (seconds_ && seconds >= *seconds_ - 1e-9)
        return false;
    current_ = next_++;
    return true;
}

media::SampleBuffer SyntheticCaptureDevice::currentFrame()
{
    // Rendered when delivered, so the torch acts on the very next frame.
    const double seconds = static_cast<double>(current_) / media::FrameTiming::kFramesPerSecond;
    // A use count above 1 means a receiver still holds the previous frame, so a new image is made
    // rather than drawing over it.
    if (!image_ || image_.use_count() > 1)
        image_ = std::make_shared<media::BgraImage>(size_.width, size_.height);
    model_.render(seconds, current_, torchMode() == TorchMode::On, *image_);
    return media::SampleBuffer{image_, queue::secondsToDuration(seconds), std::nullopt};
}

} // namespace lumitra::platform::camera
