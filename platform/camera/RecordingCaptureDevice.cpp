#include "platform/camera/RecordingCaptureDevice.h"

namespace lumitra::platform::camera {

RecordingCaptureDevice::RecordingCaptureDevice(std::filesystem::path file, CaptureDeviceType type,
                                               CaptureCapabilities capabilities)
    : PacedCaptureDevice("recording " + file.filename().string(), type, CaptureDevicePosition::Back,
                         std::move(capabilities)),
      file_(std::move(file))
{
}

bool RecordingCaptureDevice::openInput(std::string& error)
{
    decoder_ = media::VideoFileDecoder::open(file_, error);
    decoderFresh_ = decoder_ != nullptr;
    return decoder_ != nullptr;
}

bool RecordingCaptureDevice::rewind(media::FrameSize size, std::string& error)
{
    // Reopening is the surest rewind for every container, damaged ones too.
    if (!decoderFresh_ && !openInput(error))
        return false;
    decoderFresh_ = false;
    size_ = size;
    slots_.reset();
    return true;
}

bool RecordingCaptureDevice::advance(const DropReporter& dropped)
{
    while (decoder_ && decoder_->decodeNextFrame()) {
        if (slots_.admit(decoder_->currentSlot()))
            return true;
        // Dropped frames are not converted: only their time is passed on.
        dropped(media::SampleBuffer{nullptr, decoder_->currentTime(), std::nullopt});
    }
    return false;
}

media::SampleBuffer RecordingCaptureDevice::currentFrame()
{
    // Reuse the last frame's pixels unless someone still holds them.
    if (!image_ || image_.use_count() > 1)
        image_ = std::make_shared<media::BgraImage>();
    decoder_->convertCurrentFrame(size_, *image_);
    return media::SampleBuffer{image_, decoder_->currentTime(), std::nullopt};
}

} // namespace lumitra::platform::camera
