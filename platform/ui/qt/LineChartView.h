#pragma once

#include "platform/ui/qt/QtPalette.h"
#include "platform/foundation/Translation.h"

#include <QChartView>
#include <QImage>
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QValueAxis;
QT_END_NAMESPACE

namespace lumitra::platform::ui {

// One line of a line chart with its legend caption and look; its colours
// are the caller's, from the palette its screen draws in.
struct LineChartDataSet {
    enum class Mode { Linear, CubicBezier };
    enum class AxisDependency { Left, Right };

    std::vector<QPointF> entries;
    QString label;
    QColor color;
    QColor circleColor;
    QColor circleHoleColor;
    double lineWidth = 1.0;
    double circleRadius = 8.0;
    double circleHoleRadius = 4.0;
    bool drawCircles = true;
    bool drawCircleHole = true;
    QFont valueFont;
    bool drawValues = true;
    bool drawFilled = false;
    QColor fillColor;
    double fillAlpha = 0.33;
    Mode mode = Mode::Linear;
    AxisDependency axisDependency = AxisDependency::Left;
    // Neighbouring points farther apart on x than this are not joined, so
    // that a line never bridges a gap in the data; 0 joins them all.
    double joinWithin = 0;
    // What the pointer shows over a point (its value and date); empty: nothing.
    std::function<QString(QPointF point)> describePoint;
};

// What one axis draws and over which range.
struct ChartAxisSettings {
    enum class LabelPosition { Top, Bottom };

    bool enabled = true;
    std::optional<double> axisMinimum;
    std::optional<double> axisMaximum;
    bool drawGridLines = true;
    QColor gridColor;
    std::vector<double> gridDashLengths; // on, off, ... in points; empty: solid
    bool drawAxisLine = true;
    QColor axisLineColor;
    bool drawLabels = true;
    QColor labelTextColor;
    QFont labelFont;
    bool drawTopYLabelEntry = true;
    int labelCount = 6;
    std::function<QString(double value)> valueFormatter; // empty: "%g"
    // x axis only
    bool centerAxisLabels = false;
    bool avoidFirstLastClipping = false;
    bool granularityEnabled = false;
    double granularity = 1.0;
    LabelPosition labelPosition = LabelPosition::Top;

    // The defaults above, in the palette's colours.
    static ChartAxisSettings inColoursOf(const Palette& palette);
};

// A line chart on Qt Charts with settable axes, captions from value
// formatters, a line legend, a description and a no-data text. Settings
// take effect at the next setData, clear or setNeedsDisplay. The plot sits
// inside the view-port offsets; the captions, the legend and the texts are
// drawn around it. Wheel and drag zoom and pan the x axis when scaling and
// dragging are on; a double click shows the whole range again.
class LineChartView : public QChartView {
    Q_OBJECT
public:
    enum class LegendForm { Line, Square, Circle };
    struct Caption {
        double value;
        QString text;
    };

    explicit LineChartView(const Palette& palette, QWidget* parent = nullptr);
    ~LineChartView() override;

    QString descriptionText;
    QColor descriptionTextColor;
    QColor legendTextColor;
    QString noDataText = QString::fromUtf8(_("No chart data available."));
    QColor noDataTextColor;
    bool scaleXEnabled = true;
    bool scaleYEnabled = true;
    bool dragEnabled = true;
    bool pinchZoomEnabled = false;
    QMarginsF viewPortOffsets = QMarginsF(15, 10, 35, 35);
    bool legendEnabled = true;
    LegendForm legendForm = LegendForm::Square;
    bool drawGridBackground = false;
    QColor gridBackgroundColor;

    ChartAxisSettings& leftAxis() { return left_; }
    ChartAxisSettings& rightAxis() { return right_; }
    ChartAxisSettings& xAxis() { return x_; }
    const ChartAxisSettings& leftAxis() const { return left_; }
    const ChartAxisSettings& rightAxis() const { return right_; }
    const ChartAxisSettings& xAxis() const { return x_; }

    // nullopt (or clear) shows the no-data text.
    void setData(std::optional<std::vector<LineChartDataSet>> data);
    const std::optional<std::vector<LineChartDataSet>>& data() const { return data_; }
    void clear();
    void setNeedsDisplay();

    // True when there is no point to draw and the no-data text shows.
    bool isShowingNoData() const;
    // The ranges the axes show now.
    std::pair<double, double> xRange() const;
    std::pair<double, double> yRange(LineChartDataSet::AxisDependency axis) const;
    // The captions as drawn now, left to right and bottom to top.
    std::vector<Caption> xCaptions() const;
    std::vector<Caption> yCaptions(LineChartDataSet::AxisDependency axis) const;
    // Where every caption is drawn now: the x captions, then the y ones.
    std::vector<QRectF> captionBoxes() const;
    // Where a chart value lands in the view.
    QPointF pointFor(QPointF value, LineChartDataSet::AxisDependency axis) const;
    // The joined runs of a data set's points, as drawn.
    std::vector<std::vector<QPointF>> linesOf(std::size_t set) const;
    // What the pointer at `position` (in the view) shows: the description
    // of the nearest point within reach; empty when there is none.
    QString descriptionAt(QPointF position) const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    static QImage circleMarker(const LineChartDataSet& set, double pixelRatio);
    void placePlotArea();
    void setXRange(double minimum, double maximum);
    QValueAxis* makeValueAxis(const ChartAxisSettings& settings, Qt::Alignment alignment, double minimum, double maximum,
                              bool isX);
    QString captionFor(const ChartAxisSettings& settings, double value) const;
    QRectF xCaptionBox(const std::vector<Caption>& captions, std::size_t i) const;
    QRectF yCaptionBox(LineChartDataSet::AxisDependency axis, const Caption& caption) const;
    void drawYCaptions(QPainter* painter, LineChartDataSet::AxisDependency axis) const;
    void drawXCaptions(QPainter* painter) const;
    void drawLegend(QPainter* painter) const;
    void showDescription(QPointF position, QPoint globalPosition);

    ChartAxisSettings left_;
    ChartAxisSettings right_;
    ChartAxisSettings x_;
    std::optional<std::vector<LineChartDataSet>> data_;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    std::pair<double, double> fullXRange_{0, 1};
    std::optional<QPointF> dragFrom_;
    bool dragged_ = false;
    std::pair<double, double> dragRange_{0, 1};
};

} // namespace lumitra::platform::ui
