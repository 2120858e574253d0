#pragma once

#include "platform/media/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace lumitra::platform::media {

// Writes BGRA frames to a video file with libavformat and libavcodec:
// H.264 (libx264) in 4:2:0 where FFmpeg has it, else MPEG-4 part 2; the
// container follows the file name (.mp4, .mkv, .avi, ...). MP4 files get
// their index at the front, so a file cut short still plays up to the cut.
class VideoFileEncoder {
public:
    struct Settings {
        int width = 192;
        int height = 144;
        int framesPerSecond = 30;
        // x264's constant rate factor: lower is better and larger.
        int quality = 20;
    };

    // None, with `error` naming the file and the problem.
    static std::unique_ptr<VideoFileEncoder> create(const std::filesystem::path& file, const Settings& settings,
                                                    std::string& error);
    ~VideoFileEncoder();
    VideoFileEncoder(const VideoFileEncoder&) = delete;
    VideoFileEncoder& operator=(const VideoFileEncoder&) = delete;

    // Appends one frame of the encoder's size.
    bool encodeFrame(const BgraImage& image, std::string& error);
    // Flushes the encoder and writes the file's trailer.
    bool finish(std::string& error);

    const char* codecName() const;

private:
    VideoFileEncoder() = default;
    bool drain(bool flushing, std::string& error);

    std::filesystem::path file_;
    Settings settings_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    bool headerWritten_ = false;
    bool finished_ = false;
    std::int64_t frames_ = 0;
};

} // namespace lumitra::platform::media
