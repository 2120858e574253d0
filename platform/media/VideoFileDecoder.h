#pragma once

#include "platform/media/FrameSize.h"
#include "platform/queue/MainQueue.h"
#include "platform/media/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace lumitra::platform::media {

// Decodes the video stream of a file with FFmpeg, one frame at a time in
// presentation order, and converts frames to 32-bit BGRA on request.
// A damaged or truncated file yields the frames before the damage; then
// decoding ends and problem() says what went wrong.
class VideoFileDecoder {
public:
    // None, with `error` naming the file and the problem, when the file is
    // missing, unreadable or holds no decodable video.
    static std::unique_ptr<VideoFileDecoder> open(const std::filesystem::path& file, std::string& error);
    ~VideoFileDecoder();
    VideoFileDecoder(const VideoFileDecoder&) = delete;
    VideoFileDecoder& operator=(const VideoFileDecoder&) = delete;

    // Decodes the next frame; false when the stream has ended.
    bool decodeNextFrame();
    // Time of the current frame since the stream's first frame.
    queue::MainQueue::Duration currentTime() const;
    // The 1/15 s slot of the current frame, counted from the first frame.
    std::int64_t currentSlot() const;
    // The current frame as BGRA scaled to `size`; `image` is reused when it
    // already has that size.
    void convertCurrentFrame(FrameSize size, BgraImage& image);

    // Empty unless decoding stopped early on damage.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

private:
    VideoFileDecoder() = default;
    bool receiveFrame();
    void endWithProblem(std::string problem);

    std::filesystem::path file_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    const SwsContext* configuredScaler_ = nullptr;
    int configuredColourspace_ = -1;
    int configuredRange_ = -1;
    int streamIndex_ = -1;
    bool flushing_ = false;
    bool ended_ = false;
    bool haveFirstTime_ = false;
    std::int64_t firstTimestamp_ = 0;
    std::int64_t currentTimestamp_ = 0;
    std::int64_t framesDecoded_ = 0;
    std::int64_t damagedPackets_ = 0;
    std::string problem_;
};

} // namespace lumitra::platform::media
