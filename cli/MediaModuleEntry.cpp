// liblumitra-media.so: the videos, read and written with FFmpeg.
#include "cli/MediaModule.h"

#include "platform/camera/RecordingCaptureDevice.h"

namespace lumitra::cli {
namespace {

// Passes each call on to the encoder it owns, so the program can write videos through VideoWriter
// without linking FFmpeg itself.
class EncoderWriter final : public VideoWriter {
public:
    explicit EncoderWriter(std::unique_ptr<platform::media::VideoFileEncoder> encoder) : encoder_(std::move(encoder)) {}
    bool encodeFrame(const platform::media::BgraImage& image, std::string& error) override { return encoder_->encodeFrame(image, error); }
    bool finish(std::string& error) override { return encoder_->finish(error); }
    const char* codecName() const override { return encoder_->codecName(); }

private:
    std::unique_ptr<platform::media::VideoFileEncoder> encoder_;
};

// Only builds the device; the caller runs openInput() on it and gets the error there.
std::shared_ptr<platform::camera::CaptureDevice> openVideo(const std::filesystem::path& file)
{
    return std::make_shared<platform::camera::RecordingCaptureDevice>(file);
}

std::string playbackProblem(const platform::camera::CaptureDevice& device)
{
    // The cast gives null for any other kind of device, which then has an empty problem.
    const auto* recording = dynamic_cast<const platform::camera::RecordingCaptureDevice*>(&device);
    return recording ? recording->problem() : std::string();
}

std::unique_ptr<VideoWriter> createVideoWriter(const std::filesystem::path& file,
                                               const platform::media::VideoFileEncoder::Settings& settings, std::string& error)
{
    auto encoder = platform::media::VideoFileEncoder::create(file, settings, error);
    if (!encoder)
        return nullptr;
    return std::make_unique<EncoderWriter>(std::move(encoder));
}

// The values follow the order of MediaModule's fields. The version is the one this module was
// built with, to be compared with the program's.
const MediaModule kModule{LUMITRA_VERSION, openVideo, playbackProblem, createVideoWriter};

} // namespace
} // namespace lumitra::cli

// C linkage keeps the name unmangled, so the loader can look it up as a plain string.
extern "C" const lumitra::cli::MediaModule* lumitra_media_module() { return &lumitra::cli::kModule; }
