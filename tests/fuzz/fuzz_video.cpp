// Video files, decoded by FFmpeg as a recording is: opened, each frame
// decoded and scaled into the small image the frame reduction reads.
#include "FuzzSupport.h"

#include "platform/media/VideoFileDecoder.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    const auto file = fuzz::scratchDirectory() / "input.video";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    std::string error;
    auto decoder = platform::media::VideoFileDecoder::open(file, error);
    if (!decoder) {
        if (error.empty())
            fuzz::fail("a video refused without a reason");
        return 0;
    }
    platform::media::BgraImage image;
    // A bounded number of frames: a tiny file may claim hours of video.
    for (int frame = 0; frame < 30 && decoder->decodeNextFrame(); ++frame) {
        (void)decoder->currentTime();
        decoder->convertCurrentFrame(platform::media::FrameSize{32, 24}, image);
    }
    return 0;
}
