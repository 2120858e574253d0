/*
 * Draws the icon, the two checkbox states and the bar background into new images, keeping no state
 * between calls. The icon and checkbox are laid out in fractions of their size, so one set of
 * numbers serves every size. All of them take their red from one shared colour, and the icon
 * places its heart through `heartPath`.
 */
#include "app/artwork/Artwork.h"

#include "platform/ui/qt/QtPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumitra::app::Artwork {
namespace {

// Taken from the light palette whatever scheme is in use, as the drawings are written out as fixed
// images.
const QColor kRed = platform::ui::qColour(platform::ui::Palette::light().brand);

// Runs from the bottom tip up the left side to the notch and back down the right, mirrored about
// the middle of the box. Control points at -0.02 and 1.02 lie just outside the box, but the curve
// stays inside.
QPainterPath heartPath(const QRectF& box)
{
    const double w = box.width(), h = box.height();
    const double x = box.left(), y = box.top();
    QPainterPath path;
    path.moveTo(x + w * 0.5, y + h * 0.95);
    path.cubicTo(x + w * 0.12, y + h * 0.66, x - w * 0.02, y + h * 0.40, x + w * 0.08, y + h * 0.2);
    path.cubicTo(x + w * 0.18, y + h * 0.0, x + w * 0.44, y + h * 0.0, x + w * 0.5, y + h * 0.22);
    path.cubicTo(x + w * 0.56, y + h * 0.0, x + w * 0.82, y + h * 0.0, x + w * 0.92, y + h * 0.2);
    path.cubicTo(x + w * 1.02, y + h * 0.40, x + w * 0.88, y + h * 0.66, x + w * 0.5, y + h * 0.95);
    path.closeSubpath();
    return path;
}

} // namespace

QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` has undefined pixels, and the corners outside the tile are never painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Rounded tile with a soft top light.
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0.0, kRed.lighter(118));
    tile.setColorAt(1.0, kRed);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);

    // White heart.
    const QRectF heartBox(s * 0.2, s * 0.22, s * 0.6, s * 0.56);
    p.setBrush(Qt::white);
    p.drawPath(heartPath(heartBox));

    // The pulse crossing it, in the tile's red.
    QPainterPath pulse;
    // y grows downwards, so subtracting goes up: at size 512 the middle is 256 and the first peak
    // about 184.
    const double mid = s * 0.5;
    pulse.moveTo(s * 0.2, mid);
    pulse.lineTo(s * 0.38, mid);
    pulse.lineTo(s * 0.44, mid - s * 0.14);
    pulse.lineTo(s * 0.52, mid + s * 0.14);
    pulse.lineTo(s * 0.58, mid - s * 0.05);
    pulse.lineTo(s * 0.62, mid);
    pulse.lineTo(s * 0.8, mid);
    // Without this the white brush still set would fill the open line's shape.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, s * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pulse);
    return image;
}

QImage checkbox(bool marked, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF box(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    if (marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRoundedRect(box, s * 0.18, s * 0.18);
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.43, s * 0.68);
        tick.lineTo(s * 0.74, s * 0.34);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(170, 170, 170), s * 0.07));
        p.setBrush(Qt::white);
        // The inset is half the pen's width, so the outline's outer edge meets the edge of the
        // marked box. At size 78 the pen is 5.46 wide and the inset 2.73.
        p.drawRoundedRect(box.adjusted(s * 0.035, s * 0.035, -s * 0.035, -s * 0.035), s * 0.16, s * 0.16);
    }
    return image;
}

QImage topBar(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // The red, a touch lighter at the top, with a darker hairline at the
    // bottom edge that separates the bar from white screens.
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0.0, kRed.lighter(112));
    fill.setColorAt(1.0, kRed);
    p.fillRect(image.rect(), fill);
    // A height of 128 gives 2 pixels; below 64 the division gives 0, and the line is kept at 1.
    const int hairline = std::max(1, height / 64);
    p.fillRect(QRect(0, height - hairline, width, hairline), kRed.darker(125));
    return image;
}

} // namespace lumitra::app::Artwork
