#pragma once

#include "platform/camera/CaptureDevice.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/VideoFileEncoder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lumitra::cli {

// A video file being written, one frame after the other.
class VideoWriter {
public:
    virtual ~VideoWriter() = default;
    virtual bool encodeFrame(const platform::media::BgraImage& image, std::string& error) = 0;
    virtual bool finish(std::string& error) = 0;
    virtual const char* codecName() const = 0;
};

// What liblumitra-media.so gives: reading and writing videos with FFmpeg,
// which only this module links.
struct MediaModule {
    const char* version; // the program's and the module's must be the same
    // A fingertip recording replayed as the back camera.
    std::shared_ptr<platform::camera::CaptureDevice> (*openVideo)(const std::filesystem::path& file);
    // What went wrong while a video opened by openVideo played; empty for
    // any other source.
    std::string (*playbackProblem)(const platform::camera::CaptureDevice& device);
    // None, with `error` naming the file and the problem.
    std::unique_ptr<VideoWriter> (*createVideoWriter)(const std::filesystem::path& file,
                                                      const platform::media::VideoFileEncoder::Settings& settings, std::string& error);
};

} // namespace lumitra::cli

extern "C" const lumitra::cli::MediaModule* lumitra_media_module();
