/*
 * Keeps the latest polyline and strokes it with a round-ended pen. Qt may merge several update
 * requests into one paint, so lines set in quick succession need not each appear.
 */
#include "platform/ui/qt/QtLivePulseTraceView.h"

#include <QPainter>

namespace lumitra::platform::ui {

QtLivePulseTraceView::QtLivePulseTraceView(const Palette& palette, QWidget* parent) : QWidget(parent)
{
    // The colour is read once here; a palette changed later does not reach this view.
    style_.lineColor = qColour(palette.pulseTrace);
    setAttribute(Qt::WA_TranslucentBackground);
}

void QtLivePulseTraceView::setPolyline(QPolygonF points)
{
    points_ = std::move(points);
    update();
}

void QtLivePulseTraceView::paintEvent(QPaintEvent*)
{
    if (points_.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style_.lineColor, style_.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points_);
}

} // namespace lumitra::platform::ui
