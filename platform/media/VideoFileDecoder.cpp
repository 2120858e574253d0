/*
 * Reads a video file through FFmpeg and hands out its frames one by one. open() builds the demuxer
 * and decoder; decodeNextFrame() then feeds packets in until receiveFrame() gets a picture out,
 * which stays in frame_ until the next call. currentTime(), currentSlot() and
 * convertCurrentFrame() all describe that picture, so a successful decodeNextFrame() has to come
 * first. Two flags steer the end: flushing_ once no more packets will be sent, ended_ once no more
 * frames will come.
 */
#include "platform/media/VideoFileDecoder.h"

#include "platform/media/FfmpegSupport.h"
#include "platform/media/FrameTiming.h"
#include "platform/foundation/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <system_error>

namespace lumitra::platform::media {
namespace {

// BT.470BG and SMPTE 170M share the BT.601 matrix and so need no case of their own.
int swsColourspaceOf(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    default: return SWS_CS_ITU601;
    }
}

// The YUVJ formats mean full range by themselves, so they count even when the frame's range tag is
// not set.
bool isFullRange(const AVFrame& frame)
{
    if (frame.color_range == AVCOL_RANGE_JPEG)
        return true;
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return false;
    }
}

} // namespace

// Each early return destroys the half-built decoder, whose destructor releases whatever had been
// set up by then.
std::unique_ptr<VideoFileDecoder> VideoFileDecoder::open(const std::filesystem::path& file, std::string& error)
{
    ffmpeg::routeLogToOurs();
    const std::string name = file.string();
    std::error_code fsError;
    if (!std::filesystem::exists(file, fsError)) {
        error = name + ": no such file";
        return nullptr;
    }
    if (std::filesystem::is_directory(file, fsError)) {
        error = name + ": is a folder, not a video file";
        return nullptr;
    }

    std::unique_ptr<VideoFileDecoder> decoder(new VideoFileDecoder());
    decoder->file_ = file;
    int status = avformat_open_input(&decoder->format_, name.c_str(), nullptr, nullptr);
    if (status < 0) {
        error = name + ": cannot be read as a video file (" + ffmpeg::errorText(status) + ")";
        return nullptr;
    }
    // Some containers say little about their streams up front; this reads ahead to fill in the
    // codec parameters used below.
    status = avformat_find_stream_info(decoder->format_, nullptr);
    if (status < 0) {
        error = name + ": no readable streams (" + ffmpeg::errorText(status) + ")";
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    // Returns the stream's index, or a negative error, and sets codec to a matching decoder.
    status = av_find_best_stream(decoder->format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (status < 0 || codec == nullptr) {
        error = name + (status == AVERROR_DECODER_NOT_FOUND ? ": no decoder for its video stream"
                                                             : ": holds no video stream");
        return nullptr;
    }
    decoder->streamIndex_ = status;
    AVStream* stream = decoder->format_->streams[decoder->streamIndex_];

    decoder->codec_ = avcodec_alloc_context3(codec);
    if (decoder->codec_ == nullptr || avcodec_parameters_to_context(decoder->codec_, stream->codecpar) < 0) {
        error = name + ": cannot set up the video decoder";
        return nullptr;
    }
    // Small frames decode fastest on one thread: handing them between
    // threads costs more than it saves. Large ones use what FFmpeg finds.
    const bool smallFrames = static_cast<long long>(stream->codecpar->width) * stream->codecpar->height <= 640 * 480;
    // 640 x 360 is 230400 pixels, under the limit of 307200, and gets one thread; 1280 x 720 is
    // over it. This and the time base below must be set before avcodec_open2().
    decoder->codec_->thread_count = smallFrames ? 1 : 0;
    decoder->codec_->pkt_timebase = stream->time_base;
    status = avcodec_open2(decoder->codec_, codec, nullptr);
    if (status < 0) {
        error = name + ": cannot open the " + codec->name + " decoder (" + ffmpeg::errorText(status) + ")";
        return nullptr;
    }
    if (decoder->codec_->width <= 0 || decoder->codec_->height <= 0) {
        error = name + ": its video stream has no frame size";
        return nullptr;
    }
    decoder->frame_ = av_frame_alloc();
    decoder->packet_ = av_packet_alloc();
    if (decoder->frame_ == nullptr || decoder->packet_ == nullptr) {
        error = name + ": out of memory";
        return nullptr;
    }
    return decoder;
}

// The FFmpeg calls here accept null pointers, which is what members hold that open() never
// reached.
VideoFileDecoder::~VideoFileDecoder()
{
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}


// Keeps and logs the first problem only, since later ones tend to follow from it. It does not stop
// decoding by itself; the callers set ended_ or flushing_ where that is wanted.
void VideoFileDecoder::endWithProblem(std::string problem)
{
    if (problem_.empty()) {
        problem_ = file_.string() + ": " + problem;
        LUMITRA_WARNING("%s", problem_.c_str());
    }
}

// False has two meanings, told apart by ended_: still false when the decoder merely wants another
// packet, true when no frame will follow.
bool VideoFileDecoder::receiveFrame()
{
    const int status = avcodec_receive_frame(codec_, frame_);
    if (status == 0) {
        const AVStream* stream = format_->streams[streamIndex_];
        std::int64_t timestamp = frame_->best_effort_timestamp;
        if (timestamp == AV_NOPTS_VALUE) {
            // No times in the file: assume its nominal rate, else 30 a second.
            AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : AVRational{30, 1};
            // framesDecoded_ is still this frame's index here. At 25 frames a second and a time
            // base of 1/1000, index 3 gives 120; the first timestamp is added because
            // currentTime() and currentSlot() subtract it again.
            timestamp = av_rescale_q(framesDecoded_, av_inv_q(rate), stream->time_base);
            if (haveFirstTime_)
                timestamp += firstTimestamp_;
        }
        if (!haveFirstTime_) {
            haveFirstTime_ = true;
            firstTimestamp_ = timestamp;
        }
        currentTimestamp_ = timestamp;
        ++framesDecoded_;
        return true;
    }
    // EAGAIN asks for more input and EOF is the normal end after a flush; anything else is a real
    // failure.
    if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
        endWithProblem("decoding stopped after " + std::to_string(framesDecoded_) + " frames (" +
                       ffmpeg::errorText(status) + ")");
    if (status != AVERROR(EAGAIN))
        ended_ = true;
    return false;
}

// Asks for a frame before reading on, because one packet may yield no frame yet, or several. Once
// the stream has ended, further calls keep returning false.
bool VideoFileDecoder::decodeNextFrame()
{
    while (!ended_) {
        if (receiveFrame())
            return true;
        if (ended_)
            break;
        if (flushing_) {
            // The decoder wants input but everything has been sent.
            ended_ = true;
            break;
        }
        const int status = av_read_frame(format_, packet_);
        if (status < 0) {
            if (status != AVERROR_EOF)
                endWithProblem("the file is damaged after " + std::to_string(framesDecoded_) + " frames (" +
                               ffmpeg::errorText(status) + ")");
            // A read error takes this path as well as a normal end: the null packet makes the
            // decoder give up the frames it still holds for reordering, so those before the damage
            // are not lost.
            flushing_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == streamIndex_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            // A packet the decoder rejects is skipped and reading goes on. Only the first one is
            // logged, so that a badly damaged file does not flood the log.
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (damagedPackets_++ == 0)
                    LUMITRA_WARNING("%s: skipping a damaged video packet after %lld frames (%s)",
                                    file_.string().c_str(), static_cast<long long>(framesDecoded_),
                                    ffmpeg::errorText(sent).c_str());
            }
        }
        // av_read_frame() hands over a reference each time, so packets of other streams, such as
        // sound, must be released too.
        av_packet_unref(packet_);
    }
    // A file cut short ends without a read error; its index still promises
    // the frames that are missing.
    const AVStream* stream = format_->streams[streamIndex_];
    // nb_frames is 0 when the container does not know its count, and then nothing can be compared.
    // An index promising 300 frames with 212 decoded is reported.
    if (problem_.empty() && stream->nb_frames > 0 && framesDecoded_ < stream->nb_frames)
        endWithProblem("the file ends after " + std::to_string(framesDecoded_) + " of its " +
                       std::to_string(stream->nb_frames) + " frames (truncated or damaged)");
    return false;
}

queue::MainQueue::Duration VideoFileDecoder::currentTime() const
{
    const AVStream* stream = format_->streams[streamIndex_];
    // Rescaled to microseconds: 3000 ticks of 1/90000 s give 33333.
    return queue::MainQueue::Duration(av_rescale_q(currentTimestamp_ - firstTimestamp_, stream->time_base, AVRational{1, 1000000}));
}

std::int64_t VideoFileDecoder::currentSlot() const
{
    // Containers round times to their time base (MKV to milliseconds), so a
    // frame meant for 2/15 s may be stamped 133 ms. Half a tick of
    // tolerance puts it back into its slot: floor((t + tick/2) * 15).
    const AVStream* stream = format_->streams[streamIndex_];
    const std::int64_t ticks = currentTimestamp_ - firstTimestamp_;
    // Doubling both sides keeps the half tick a whole number. For 133 ms in a 1/1000 base this is
    // 267 * 15 / 2000 = 2.0025, so slot 2; without the half tick, 133 * 15 / 1000 = 1.995 would
    // fall into slot 1.
    return av_rescale_rnd(2 * ticks + 1, static_cast<std::int64_t>(stream->time_base.num) * FrameTiming::kFramesPerSecond,
                          2 * static_cast<std::int64_t>(stream->time_base.den), AV_ROUND_DOWN);
}

void VideoFileDecoder::convertCurrentFrame(FrameSize size, BgraImage& image)
{
    if (image.width() != size.width || image.height() != size.height) {
        // Rows on 64-byte boundaries suit the converter's vector code.
        const std::size_t stride = (static_cast<std::size_t>(size.width) * 4 + 63) / 64 * 64;
        // A width of 100 needs 400 bytes a row, which the rounding makes 448.
        image = BgraImage(size.width, size.height, stride);
    }
    // Hands back the same scaler while sizes and pixel format stay the same; otherwise it frees
    // the old one, so the result must replace scaler_.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                   size.width, size.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) {
        endWithProblem(std::string("cannot convert its pixel format ") +
                       (av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame_->format))
                            ? av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame_->format))
                            : "?"));
        // Opaque black, so that the caller does not take the previous picture for this one.
        image.fill(0, 0, 0);
        return;
    }
    const int colourspace = swsColourspaceOf(frame_->colorspace);
    const int fullRange = isFullRange(*frame_) ? 1 : 0;
    if (scaler_ != configuredScaler_ || colourspace != configuredColourspace_ || fullRange != configuredRange_) {
        // Phones tag their videos (BT.709, full range); untagged files are
        // taken as BT.601 limited range.
        int* inverseTable = nullptr;
        int* table = nullptr;
        int sourceRange = 0, destinationRange = 0, brightness = 0, contrast = 0, saturation = 0;
        // Read first so that brightness, contrast and saturation can be passed back as they were.
        sws_getColorspaceDetails(scaler_, &inverseTable, &sourceRange, &table, &destinationRange, &brightness,
                                 &contrast, &saturation);
        // The 1 asks for full-range output, as BGRA uses all of 0 to 255; limited-range luma of 16
        // to 235 is stretched to that.
        sws_setColorspaceDetails(scaler_, sws_getCoefficients(colourspace), fullRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, brightness, contrast, saturation);
        configuredScaler_ = scaler_;
        configuredColourspace_ = colourspace;
        configuredRange_ = fullRange;
    }
    // BGRA is a packed format, so only the first plane is used.
    std::uint8_t* destination[4] = {image.mutableBytes(), nullptr, nullptr, nullptr};
    const int destinationStride[4] = {static_cast<int>(image.bytesPerRow()), 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, destination, destinationStride);
}

} // namespace lumitra::platform::media
