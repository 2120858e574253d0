/*
 * Paints the trash and share glyphs with QPainter in a given colour and size. Both take a
 * transparent double-resolution pixmap from canvas() and a pen from stroke(), and give coordinates
 * as fractions of the size, so the shapes scale with it.
 */
#include "app/results/ResultsIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lumitra::app::ResultsIcons {
namespace {

QPixmap canvas(int size)
{
    // A size of 24 gives 48 by 48 real pixels, but with the ratio of 2 the painter still works in
    // coordinates from 0 to 24.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The width grows with the glyph: size 28 gives a line of 2.
QPen stroke(QColor colour, double size) { return QPen(colour, size / 14.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

QIcon trash(QColor colour, int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(stroke(colour, s));
    p.drawLine(QPointF(s * 0.18, s * 0.24), QPointF(s * 0.82, s * 0.24));
    p.drawRect(QRectF(s * 0.40, s * 0.12, s * 0.20, s * 0.12));
    // Left open at the top, where the lid is drawn. No brush is set, so the path is outlined and
    // not filled.
    QPainterPath can;
    can.moveTo(s * 0.26, s * 0.30);
    can.lineTo(s * 0.32, s * 0.88);
    can.lineTo(s * 0.68, s * 0.88);
    can.lineTo(s * 0.74, s * 0.30);
    p.drawPath(can);
    for (double x : {0.42, 0.50, 0.58})
        p.drawLine(QPointF(s * x, s * 0.40), QPointF(s * x, s * 0.78));
    return QIcon(pixmap);
}

QIcon share(QColor colour, int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(stroke(colour, s));
    // The outline stops at 0.36 and starts again at 0.64, which leaves a gap for the arrow's shaft
    // at 0.5.
    QPainterPath box;
    box.moveTo(s * 0.36, s * 0.40);
    box.lineTo(s * 0.22, s * 0.40);
    box.lineTo(s * 0.22, s * 0.90);
    box.lineTo(s * 0.78, s * 0.90);
    box.lineTo(s * 0.78, s * 0.40);
    box.lineTo(s * 0.64, s * 0.40);
    p.drawPath(box);
    p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.62));
    p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.36, s * 0.22));
    p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.64, s * 0.22));
    return QIcon(pixmap);
}

} // namespace lumitra::app::ResultsIcons
