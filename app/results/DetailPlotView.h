#pragma once

#include "platform/ui/Palette.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace lumitra::app {

// A small plot of the detail view: a line through points in 0..1 both ways
// (y up), ticks along the bottom at marks in 0..1, and captions at the
// corners of the axes. Its colours are the palette's.
class DetailPlotView final : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double x = 0;
        double y = 0;
    };
    enum class Line { Pulse, HeartRate };

    explicit DetailPlotView(Line line, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    void setPoints(std::vector<Point> points, bool dots);
    void setMarks(std::vector<double> marks);
    // Top and bottom of the y axis, start and end of the x axis.
    void setCaptions(QString top, QString bottom, QString start, QString end);

    const std::vector<Point>& points() const { return points_; }
    const std::vector<double>& marks() const { return marks_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    Line line_;
    std::vector<Point> points_;
    std::vector<double> marks_;
    bool dots_ = false;
    QString top_, bottom_, start_, end_;
};

} // namespace lumitra::app
