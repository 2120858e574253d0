/*
 * Strokes the polyline last given to setPolyline, in the widget's own coordinates and without
 * scaling.
 */
#include "platform/ui/qt/QtChartFourierView.h"

#include <QPainter>

namespace lumitra {

QtChartFourierView::QtChartFourierView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QtChartFourierView::setPolyline(QPolygonF points)
{
    points_ = std::move(points);
    update();
}

void QtChartFourierView::paintEvent(QPaintEvent*)
{
    // A single point has no segment to stroke, so nothing is painted for it or for an empty line.
    if (points_.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style_.lineColor, style_.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points_);
}

} // namespace lumitra
