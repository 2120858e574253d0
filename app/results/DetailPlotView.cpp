/*
 * Draws a small line chart with QPainter from data already scaled to 0..1, so the caller decides
 * what the axes mean. The setters store points, marks and captions and ask for a repaint;
 * paintEvent then works out the positions afresh from the widget's current size. It draws from
 * back to front: grid and axis, captions, marks under the axis, then the line and its dots.
 */
#include "app/results/DetailPlotView.h"

#include "app/shared/AppFonts.h"
#include "platform/ui/qt/QtPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace lumitra::app {
namespace {

constexpr int kCaptionWidth = 44;  // left of the plot, for the y captions
constexpr int kCaptionHeight = 16; // under it, for the x captions
constexpr int kTickHeight = 7;

} // namespace

// The palette is kept by reference, so it must outlive the view.
DetailPlotView::DetailPlotView(Line line, const platform::ui::Palette& colours, QWidget* parent) : QWidget(parent), palette_(colours), line_(line)
{
    setMinimumHeight(90);
}

void DetailPlotView::setPoints(std::vector<Point> points, bool dots)
{
    points_ = std::move(points);
    dots_ = dots;
    update();
}

void DetailPlotView::setMarks(std::vector<double> marks)
{
    marks_ = std::move(marks);
    update();
}

void DetailPlotView::setCaptions(QString top, QString bottom, QString start, QString end)
{
    top_ = std::move(top);
    bottom_ = std::move(bottom);
    start_ = std::move(start);
    end_ = std::move(end);
    update();
}

void DetailPlotView::paintEvent(QPaintEvent*)
{
    const platform::ui::Palette& palette = palette_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The floor of 10 keeps the rectangle from collapsing or turning inside out in a tiny widget.
    // At 300 by 90 the plot is 248 wide and 61 high, from y 6 to 67; the ticks reach down to 74
    // and the captions fill the rest to 90.
    const QRectF plot(kCaptionWidth, 6, std::max(10, width() - kCaptionWidth - 8),
                      std::max(10, height() - 6 - kCaptionHeight - kTickHeight));

    painter.setPen(QPen(platform::ui::qColour(palette.chartGrid), 1));
    for (int line = 0; line <= 2; ++line) {
        const double y = plot.top() + plot.height() * line / 2.0;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(QPen(platform::ui::qColour(palette.chartAxis), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    painter.setFont(AppFonts::regular(11));
    painter.setPen(platform::ui::qColour(palette.textSecondary));
    const QRectF topCaption(0, plot.top() - 2, kCaptionWidth - 6, 16);
    const QRectF bottomCaption(0, plot.bottom() - 14, kCaptionWidth - 6, 16);
    painter.drawText(topCaption, Qt::AlignRight | Qt::AlignTop, top_);
    painter.drawText(bottomCaption, Qt::AlignRight | Qt::AlignBottom, bottom_);
    const QRectF under(plot.left(), plot.bottom() + kTickHeight, plot.width(), kCaptionHeight);
    painter.drawText(under, Qt::AlignLeft | Qt::AlignVCenter, start_);
    painter.drawText(under, Qt::AlignRight | Qt::AlignVCenter, end_);

    // Widget y grows downwards, so the point's y is taken off the bottom edge. In a 248 by 61
    // plot, point (0.5, 0.25) lands at x 168, y 51.75. Nothing is clamped here: values outside
    // 0..1 land outside the plot.
    const auto at = [&](const Point& point) {
        return QPointF(plot.left() + point.x * plot.width(), plot.bottom() - point.y * plot.height());
    };
    painter.setPen(QPen(platform::ui::qColour(palette.brandText), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (const double mark : marks_) {
        const double x = plot.left() + mark * plot.width();
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickHeight));
    }

    const QColor colour = platform::ui::qColour(line_ == Line::Pulse ? palette.pulseTrace : palette.heartRateLine);
    if (points_.size() >= 2) {
        QPainterPath path(at(points_.front()));
        for (std::size_t i = 1; i < points_.size(); ++i)
            path.lineTo(at(points_[i]));
        painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // A single point makes no line, so it gets a dot even when dots are off.
    if (dots_ || points_.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const Point& point : points_)
            painter.drawEllipse(at(point), 2.5, 2.5);
    }
}

} // namespace lumitra::app
