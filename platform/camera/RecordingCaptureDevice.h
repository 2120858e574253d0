#pragma once

#include "platform/camera/FrameSlotFilter.h"
#include "platform/camera/PacedCaptureDevice.h"
#include "platform/media/VideoFileDecoder.h"

#include <filesystem>
#include <memory>

namespace lumitra::platform::camera {

// A video file standing in for the back camera. Frames are decoded with
// FFmpeg and converted to BGRA at the session's size (192 x 144). Of the
// frames whose presentation times fall into one 1/15 s slot the first is
// delivered and the others are reported as dropped, so a 30 fps recording
// delivers every second frame. It has a torch (recordings are made lit)
// that remembers what it is told. Each start replays the file from its
// beginning; at its end the frames simply stop.
class RecordingCaptureDevice final : public PacedCaptureDevice {
public:
    explicit RecordingCaptureDevice(std::filesystem::path file,
                                    CaptureDeviceType type = CaptureDeviceType::WideAngleCamera,
                                    CaptureCapabilities capabilities = {});

    const std::filesystem::path& file() const { return file_; }
    // What stopped the last replay early, if anything (damage, truncation).
    std::string problem() const { return decoder_ ? decoder_->problem() : std::string(); }

    bool openInput(std::string& error) override;

protected:
    bool rewind(media::FrameSize size, std::string& error) override;
    bool advance(const DropReporter& dropped) override;
    media::SampleBuffer currentFrame() override;

private:
    std::filesystem::path file_;
    std::unique_ptr<media::VideoFileDecoder> decoder_;
    bool decoderFresh_ = false;
    media::FrameSize size_;
    FrameSlotFilter slots_;
    std::shared_ptr<media::BgraImage> image_;
};

} // namespace lumitra::platform::camera
