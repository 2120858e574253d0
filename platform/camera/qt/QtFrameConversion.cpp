#include "platform/camera/qt/QtFrameConversion.h"

#include <QImage>

#include <bit>
#include <cstring>

namespace lumitra::platform::camera {

// QImage's ARGB32 holds each pixel as one 32-bit word: on a little-endian
// machine its bytes are blue, green, red, alpha.
static_assert(std::endian::native == std::endian::little, "BGRA from ARGB32 needs a little-endian machine");

bool convertToBgra(const QVideoFrame& frame, media::FrameSize size, media::BgraImage& image)
{
    QImage picture = frame.toImage();
    if (picture.isNull())
        return false;
    if (picture.width() != size.width || picture.height() != size.height)
        picture = picture.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.width() != size.width || image.height() != size.height)
        image = media::BgraImage(size.width, size.height);
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 4;
    for (int y = 0; y < size.height; ++y)
        std::memcpy(image.row(y), picture.constScanLine(y), rowBytes);
    return true;
}

} // namespace lumitra::platform::camera
