/*
 * Encodes a picture as PNG in memory through a QBuffer; png is left as it was when opening or
 * encoding fails.
 */
#include "cli/PngBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace lumitra::cli {

bool pngBytes(const QImage& picture, std::string& png)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    png.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace lumitra::cli
