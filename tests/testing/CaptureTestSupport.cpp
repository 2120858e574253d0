/*
 * Makes images of a single colour and encodes runs of them as a video with known content. One
 * image is refilled for each colour and encoded framesEach times, so three colours of 30 frames at
 * 30 frames a second last three seconds.
 */
#include "testing/CaptureTestSupport.h"

#include "platform/media/VideoFileEncoder.h"

namespace lumitra::testing {

std::shared_ptr<platform::media::BgraImage> uniformImage(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    auto image = std::make_shared<platform::media::BgraImage>(width, height);
    image->fill(blue, green, red);
    return image;
}

bool writeColourVideo(const std::filesystem::path& file, const std::vector<Colour>& colours, int framesEach,
                      int framesPerSecond, int width, int height, std::string& error)
{
    platform::media::VideoFileEncoder::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.framesPerSecond = framesPerSecond;
    settings.quality = 10;
    auto encoder = platform::media::VideoFileEncoder::create(file, settings, error);
    if (!encoder)
        return false;
    platform::media::BgraImage image(width, height);
    for (const Colour& colour : colours) {
        image.fill(colour.blue, colour.green, colour.red);
        // The first frame that fails ends the whole write, with the encoder's message left in
        // error.
        for (int i = 0; i < framesEach; ++i)
            if (!encoder->encodeFrame(image, error))
                return false;
    }
    // Finishing can fail too, so its result decides the function's.
    return encoder->finish(error);
}

} // namespace lumitra::testing
