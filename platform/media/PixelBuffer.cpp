/*
 * Builds in-memory BGRA frames and writes their pixels; setPixel() finds its place through row(),
 * so fill() leaves padding between rows untouched.
 */
#include "platform/media/PixelBuffer.h"

#include <algorithm>

namespace lumitra::platform::media {

// Negative sizes become 0, and a stride too small for the width is raised: 10 pixels with the
// default 0 give 40 bytes.
BgraImage::BgraImage(int width, int height, std::size_t bytesPerRow)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bytesPerRow_(std::max(bytesPerRow, static_cast<std::size_t>(width_) * 4)),
      bytes_(bytesPerRow_ * static_cast<std::size_t>(height_), 0)
{
}

void BgraImage::setPixel(int x, int y, std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
{
    std::uint8_t* pixel = row(y) + static_cast<std::size_t>(x) * 4;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
    pixel[3] = alpha;
}

void BgraImage::fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            setPixel(x, y, blue, green, red, alpha);
}

} // namespace lumitra::platform::media
