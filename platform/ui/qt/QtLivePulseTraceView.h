#pragma once

#include "platform/ui/qt/QtPalette.h"

#include <QColor>
#include <QPolygonF>
#include <QWidget>

namespace lumitra::platform::ui {

struct TraceLineStyle {
    double lineWidth = 2.0;
    QColor lineColor;
};

// Draws the live pulse trace: a polyline in the view's own coordinates.
// Where the points lie is the trace model's business; the view only strokes
// what it is given, and an empty or one-point line draws nothing.
class QtLivePulseTraceView : public QWidget {
    Q_OBJECT
public:
    explicit QtLivePulseTraceView(const Palette& palette, QWidget* parent = nullptr);

    void setPolyline(QPolygonF points);
    const QPolygonF& polyline() const { return points_; }
    const TraceLineStyle& lineStyle() const { return style_; }

    QSize sizeHint() const override { return {270, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPolygonF points_;
    TraceLineStyle style_;
};

} // namespace lumitra::platform::ui
