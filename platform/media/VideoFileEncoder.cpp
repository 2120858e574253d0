/*
 * Writes BGRA images to a video file through FFmpeg. create() sets up container, encoder, output
 * file and colour converter, and writes the header; encodeFrame() converts one image and sends it
 * to the encoder; drain() moves the finished packets into the container. finish() flushes the
 * encoder and writes the trailer, after which no frame is accepted. Frames carry no times of their
 * own: the n-th one is shown at n divided by the frame rate.
 */
#include "platform/media/VideoFileEncoder.h"

#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace lumitra::platform::media {

std::unique_ptr<VideoFileEncoder> VideoFileEncoder::create(const std::filesystem::path& file, const Settings& settings,
                                                           std::string& error)
{
    ffmpeg::routeLogToOurs();
    const std::string name = file.string();
    // Width and height must be even because YUV420P keeps one colour sample for each 2 x 2 block
    // of pixels.
    if (settings.width < 16 || settings.height < 16 || settings.width % 2 || settings.height % 2 ||
        settings.framesPerSecond < 1 || settings.framesPerSecond > 240) {
        error = name + ": unsupported frame size or rate";
        return nullptr;
    }
    std::unique_ptr<VideoFileEncoder> encoder(new VideoFileEncoder());
    encoder->file_ = file;
    encoder->settings_ = settings;

    int status = avformat_alloc_output_context2(&encoder->format_, nullptr, nullptr, name.c_str());
    if (status < 0 || encoder->format_ == nullptr) {
        error = name + ": no video container for this file name (use .mp4, .mkv or .avi)";
        return nullptr;
    }
    // H.264 through libx264 is preferred; FFmpeg builds without it fall back to MPEG-4.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr)
        codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr) {
        error = name + ": FFmpeg has no H.264 or MPEG-4 encoder";
        return nullptr;
    }
    encoder->stream_ = avformat_new_stream(encoder->format_, nullptr);
    encoder->codec_ = avcodec_alloc_context3(codec);
    if (encoder->stream_ == nullptr || encoder->codec_ == nullptr) {
        error = name + ": out of memory";
        return nullptr;
    }
    AVCodecContext* context = encoder->codec_;
    context->width = settings.width;
    context->height = settings.height;
    // One tick is one frame, so encodeFrame() can use a plain frame count as the timestamp: at 30
    // a second, frame 45 lies at 1.5 s.
    context->time_base = AVRational{1, settings.framesPerSecond};
    context->framerate = AVRational{settings.framesPerSecond, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key frame at least every two seconds' worth of frames, which bounds how far a player must
    // decode after a seek.
    context->gop_size = settings.framesPerSecond * 2;
    // These tags describe what the scaler below produces with its default settings, BT.601 at
    // limited range. Changing one side alone would make players show wrong colours.
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_SMPTE170M;
    context->color_trc = AVCOL_TRC_SMPTE170M;
    context->thread_count = 1; // the same file on every machine
    // Containers such as MP4 keep the codec's setup data in their header rather than in the
    // stream. The encoder must know this before it is opened.
    if (encoder->format_->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // settings.quality takes effect with libx264 only; the fallback gets a fixed bit rate.
    if (std::string(codec->name) == "libx264") {
        av_dict_set(&options, "preset", "medium", 0);
        av_dict_set(&options, "crf", std::to_string(settings.quality).c_str(), 0);
    } else {
        context->bit_rate = 400000;
    }
    status = avcodec_open2(context, codec, &options);
    // avcodec_open2() leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (status < 0) {
        error = name + ": cannot open the " + codec->name + " encoder (" + ffmpeg::errorText(status) + ")";
        return nullptr;
    }
    // Copied only after opening, because the encoder creates its setup data then.
    avcodec_parameters_from_context(encoder->stream_->codecpar, context);
    // A wish only: avformat_write_header() may pick another time base, which is why drain()
    // rescales each packet.
    encoder->stream_->time_base = context->time_base;
    encoder->stream_->avg_frame_rate = context->framerate;

    if (!(encoder->format_->oformat->flags & AVFMT_NOFILE)) {
        status = avio_open(&encoder->format_->pb, name.c_str(), AVIO_FLAG_WRITE);
        if (status < 0) {
            error = name + ": cannot be written (" + ffmpeg::errorText(status) + ")";
            return nullptr;
        }
    }
    AVDictionary* muxerOptions = nullptr;
    // Moves an MP4 file's index to the front, so that playback can start before the whole file has
    // arrived.
    av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    status = avformat_write_header(encoder->format_, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (status < 0) {
        error = name + ": cannot write the file header (" + ffmpeg::errorText(status) + ")";
        return nullptr;
    }
    // From here on a trailer is owed, and the destructor writes it if finish() was not called.
    encoder->headerWritten_ = true;

    encoder->frame_ = av_frame_alloc();
    encoder->packet_ = av_packet_alloc();
    if (encoder->frame_ == nullptr || encoder->packet_ == nullptr) {
        error = name + ": out of memory";
        return nullptr;
    }
    encoder->frame_->format = context->pix_fmt;
    encoder->frame_->width = context->width;
    encoder->frame_->height = context->height;
    // Allocates the planes from the format and size set just above, so those must come first.
    if (av_frame_get_buffer(encoder->frame_, 0) < 0) {
        error = name + ": out of memory";
        return nullptr;
    }
    encoder->scaler_ = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (encoder->scaler_ == nullptr) {
        error = name + ": cannot set up the colour conversion";
        return nullptr;
    }
    return encoder;
}

// Finishes a file that was left open, but drops any error; callers who need to know the outcome
// must call finish() themselves. The output is closed before format_ is freed, because its handle
// is kept there.
VideoFileEncoder::~VideoFileEncoder()
{
    if (headerWritten_ && !finished_) {
        std::string ignored;
        finish(ignored);
    }
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    if (format_ != nullptr) {
        if (!(format_->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
}

const char* VideoFileEncoder::codecName() const { return codec_ && codec_->codec ? codec_->codec->name : ""; }

// One frame may yield no packet or several, so this loops until the encoder wants more input
// (EAGAIN) or, when flushing, has nothing left (EOF).
bool VideoFileEncoder::drain(bool flushing, std::string& error)
{
    while (true) {
        const int status = avcodec_receive_packet(codec_, packet_);
        if (status == AVERROR(EAGAIN) || (flushing && status == AVERROR_EOF))
            return true;
        if (status < 0) {
            error = file_.string() + ": encoding failed (" + ffmpeg::errorText(status) + ")";
            return false;
        }
        // From frame ticks to the stream's own: with a stream time base of 1/15360, tick 1 at 30
        // frames a second becomes 512.
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // Takes over the packet's data and leaves packet_ blank, ready for the next round without
        // an unref.
        const int written = av_interleaved_write_frame(format_, packet_);
        if (written < 0) {
            error = file_.string() + ": cannot be written (" + ffmpeg::errorText(written) + ")";
            return false;
        }
    }
}

bool VideoFileEncoder::encodeFrame(const BgraImage& image, std::string& error)
{
    if (finished_) {
        error = file_.string() + ": already finished";
        return false;
    }
    if (image.width() != settings_.width || image.height() != settings_.height) {
        error = file_.string() + ": frame of the wrong size";
        return false;
    }
    // The encoder may still hold the previous picture's buffers; this gives frame_ fresh ones in
    // that case, so that the conversion below does not paint over them.
    if (av_frame_make_writable(frame_) < 0) {
        error = file_.string() + ": out of memory";
        return false;
    }
    const std::uint8_t* source[4] = {image.baseAddress(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {static_cast<int>(image.bytesPerRow()), 0, 0, 0};
    sws_scale(scaler_, source, sourceStride, 0, image.height(), frame_->data, frame_->linesize);
    frame_->pts = frames_++;
    const int status = avcodec_send_frame(codec_, frame_);
    if (status < 0) {
        error = file_.string() + ": encoding failed (" + ffmpeg::errorText(status) + ")";
        return false;
    }
    return drain(false, error);
}

bool VideoFileEncoder::finish(std::string& error)
{
    if (finished_)
        return true;
    // Set before the work, so that after a failure the destructor does not flush and write the
    // trailer a second time.
    finished_ = true;
    bool ok = avcodec_send_frame(codec_, nullptr) >= 0 && drain(true, error);
    // Written even when flushing failed, to close off the packets already in the file. Its own
    // error is reported only if nothing failed before it.
    const int status = av_write_trailer(format_);
    if (ok && status < 0) {
        error = file_.string() + ": cannot finish the file (" + ffmpeg::errorText(status) + ")";
        ok = false;
    }
    return ok;
}

} // namespace lumitra::platform::media
