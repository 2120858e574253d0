/*
 * Shows line charts with Qt Charts but paints the captions, legend and texts itself in
 * drawForeground(). rebuild() throws away the series and axes and makes them again from the data
 * and settings; it runs on new data, on a changed setting and on a resize. Zooming and dragging
 * only move the range of the x axis through setXRange(), within the full range rebuild() has
 * stored, and so cost no rebuild. pointFor() maps values to widget positions for captions and for
 * finding the point under the pointer, so these follow the range now shown.
 */
#include "platform/ui/qt/LineChartView.h"

#include "platform/ui/ChartAxisValues.h"
#include "platform/ui/qt/QtPalette.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QSplineSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumitra::platform::ui {
namespace {

using Dependency = LineChartDataSet::AxisDependency;

constexpr double kCaptionGap = 4.0;
// Captions keep this far from the chart's edges.
constexpr double kEdgeMargin = 6.0;

// Starts inverted, with the minimum above the maximum, which marks it as empty; the first value
// added sets both ends.
struct Bounds {
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    void add(double value)
    {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    bool empty() const { return minimum > maximum; }
};

// The drawn range of a value axis: the settings' bounds, else the data's
// with a tenth of their span of room on either side.
std::pair<double, double> valueRange(const ChartAxisSettings& settings, const Bounds& data)
{
    double minimum = data.empty() ? 0.0 : data.minimum;
    double maximum = data.empty() ? 1.0 : data.maximum;
    // Data from 10 to 20 is drawn from 9 to 21, and a single value of 5 from 4 to 6. Without data
    // the range is -0.1 to 1.1. A bound from the settings is taken as it is, without room.
    const double room = maximum > minimum ? (maximum - minimum) * 0.1 : 1.0;
    minimum = settings.axisMinimum.value_or(minimum - room);
    maximum = settings.axisMaximum.value_or(maximum + room);
    // A fixed bound on the wrong side of the other one would give an empty or reversed range, and
    // pointFor() divides by its width.
    if (maximum <= minimum)
        maximum = minimum + 1.0;
    return {minimum, maximum};
}

// The points in runs: a new run wherever the step to the next point is
// wider than `joinWithin` (0: one run).
std::vector<std::vector<QPointF>> runsOf(const std::vector<QPointF>& points, double joinWithin)
{
    std::vector<std::vector<QPointF>> runs;
    for (const QPointF& point : points) {
        // With joinWithin at 2, points at 1, 2, 5 and 6 make the runs {1, 2} and {5, 6}. The
        // points have to be in ascending x: a step backwards is negative and never starts a run.
        if (runs.empty() || (joinWithin > 0 && point.x() - runs.back().back().x() > joinWithin))
            runs.emplace_back();
        runs.back().push_back(point);
    }
    return runs;
}

// How far from a point the pointer still names it.
constexpr double kPointReach = 14.0;

QColor withAlpha(QColor colour, double alpha)
{
    // Scales the colour's own opacity instead of replacing it, so a half clear colour at 0.5 ends
    // at a quarter.
    colour.setAlphaF(static_cast<float>(std::clamp(colour.alphaF() * alpha, 0.0, 1.0)));
    return colour;
}

} // namespace

ChartAxisSettings ChartAxisSettings::inColoursOf(const Palette& palette)
{
    ChartAxisSettings s;
    s.gridColor = qColour(palette.chartAxis.withAlpha(230));
    s.axisLineColor = qColour(palette.chartAxis);
    s.labelTextColor = qColour(palette.textPrimary);
    return s;
}

// The view owns the chart it is given. The chart's own legend, margins and animations are switched
// off, because this class lays out the plot area and draws the legend itself. The last step builds
// the empty state, so the view can be shown before it has data.
LineChartView::LineChartView(const Palette& palette, QWidget* parent)
    : QChartView(new QChart, parent), descriptionTextColor(qColour(palette.textPrimary)),
      legendTextColor(qColour(palette.textPrimary)), noDataTextColor(qColour(palette.textSecondary)),
      gridBackgroundColor(qColour(palette.groupedBackground)), left_(ChartAxisSettings::inColoursOf(palette)),
      right_(ChartAxisSettings::inColoursOf(palette)), x_(ChartAxisSettings::inColoursOf(palette))
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setRubberBand(QChartView::NoRubberBand);
    // Captions are painted over the whole view and not by scene items, so the view is redrawn as a
    // whole when something moves.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a button is pressed, and hovering would name
    // no point.
    viewport()->setMouseTracking(true);
    QChart* c = chart();
    c->legend()->hide();
    c->setMargins(QMargins());
    c->setBackgroundRoundness(0);
    c->setBackgroundBrush(qColour(palette.background));
    c->setBackgroundPen(Qt::NoPen);
    c->setAnimationOptions(QChart::NoAnimation);
    setBackgroundBrush(qColour(palette.background));
    rebuild();
}

LineChartView::~LineChartView() = default;

void LineChartView::setData(std::optional<std::vector<LineChartDataSet>> data)
{
    data_ = std::move(data);
    rebuild();
}

void LineChartView::clear()
{
    data_.reset();
    rebuild();
}

// Ranges, grid and series are fixed when built, so a change to the settings they come from shows
// only after this. It also returns a zoomed chart to its full range.
void LineChartView::setNeedsDisplay() { rebuild(); }

bool LineChartView::isShowingNoData() const
{
    if (!data_)
        return true;
    // Also true for an empty list of sets, so rebuild() goes on only when at least one point
    // exists and its x bounds are finite.
    return std::all_of(data_->begin(), data_->end(), [](const LineChartDataSet& set) { return set.entries.empty(); });
}

// Makes an axis and hands it to the chart, which owns it until rebuild() takes it back. Labels
// stay hidden because drawForeground() paints the captions. A disabled axis is still made, without
// line or grid, since the series need its scale.
QValueAxis* LineChartView::makeValueAxis(const ChartAxisSettings& settings, Qt::Alignment alignment, double minimum,
                                         double maximum, bool isX)
{
    auto* axis = new QValueAxis;
    axis->setRange(minimum, maximum);
    axis->setLabelsVisible(false);
    axis->setTitleVisible(false);
    axis->setShadesVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setLineVisible(settings.enabled && settings.drawAxisLine);
    axis->setLinePen(QPen(settings.axisLineColor, 1.0));
    const bool grid = settings.enabled && settings.drawGridLines;
    axis->setGridLineVisible(grid);
    if (grid) {
        QPen pen(settings.gridColor, 1.0);
        if (!settings.gridDashLengths.empty())
            pen.setDashPattern(QList<qreal>(settings.gridDashLengths.begin(), settings.gridDashLengths.end()));
        axis->setGridLinePen(pen);
        const AxisValues values =
            computeAxisValues(minimum, maximum, settings.labelCount,
                              settings.granularityEnabled ? settings.granularity : 0.0, isX && settings.centerAxisLabels);
        if (!values.entries.empty()) {
            // By default the axis splits its range into equal parts, which seldom fall on round
            // values. Dynamic ticks stand at the anchor and at whole intervals from it, both
            // computed as for the captions of this range.
            axis->setTickType(QValueAxis::TicksDynamic);
            axis->setTickAnchor(values.entries.front());
            axis->setTickInterval(values.interval);
        }
    }
    chart()->addAxis(axis, alignment);
    return axis;
}

// Paints one point's circle as a picture the line can stamp. It is made in device pixels and
// carries the pixel ratio, so it stays sharp: a radius of 4 at ratio 2 gives 16 by 16 pixels.
QImage LineChartView::circleMarker(const LineChartDataSet& set, double pixelRatio)
{
    const double size = 2.0 * set.circleRadius;
    const int pixels = std::max(1, static_cast<int>(std::ceil(size * pixelRatio)));
    QImage marker(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    marker.setDevicePixelRatio(pixelRatio);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ring from the hole's radius out to the circle's radius.
    const double ring = set.drawCircleHole ? std::max(0.5, set.circleRadius - set.circleHoleRadius) : 0.0;
    painter.setPen(ring > 0 ? QPen(set.circleColor, ring) : QPen(Qt::NoPen));
    painter.setBrush(set.drawCircleHole ? set.circleHoleColor : set.circleColor);
    const double diameter = size - ring;
    painter.drawEllipse(QRectF(ring / 2.0, ring / 2.0, diameter, diameter));
    return marker;
}

void LineChartView::rebuild()
{
    QChart* c = chart();
    // Series go first, as they are attached to the axes. removeAllSeries() deletes them, but
    // removeAxis() only gives the axis back to the caller, so each one is deleted here.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    // The old axes are deleted, so no pointer to them may stay. Null also tells the other methods
    // that no chart is drawn: setXRange() then does nothing and the ranges fall back.
    xAxis_ = leftAxis_ = rightAxis_ = nullptr;
    const bool empty = isShowingNoData();
    c->setPlotAreaBackgroundVisible(drawGridBackground && !empty);
    c->setPlotAreaBackgroundBrush(gridBackgroundColor);
    c->setPlotAreaBackgroundPen(Qt::NoPen);
    // Placed before the ranges are worked out, because the room for the circles below needs the
    // plot's width.
    placePlotArea();
    if (empty) {
        viewport()->update();
        return;
    }

    Bounds xs, lefts, rights;
    for (const auto& set : *data_) {
        for (const QPointF& point : set.entries) {
            xs.add(point.x());
            (set.axisDependency == Dependency::Right && right_.enabled ? rights : lefts).add(point.y());
        }
    }
    // One instant only: a little room so that there is a range to draw.
    double xMinimum = x_.axisMinimum.value_or(xs.minimum);
    double xMaximum = x_.axisMaximum.value_or(xs.maximum);
    if (xMaximum <= xMinimum) {
        xMinimum -= 1.0;
        xMaximum += 1.0;
    }
    // Room for the circles of the first and the last point.
    double circles = 0;
    // One more than the radius, so that a circle's soft edge fits too.
    for (const auto& set : *data_)
        if (set.drawCircles)
            circles = std::max(circles, set.circleRadius + 1.0);
    const double plotWidth = std::max(1.0, chart()->plotArea().width());
    if (circles > 0 && plotWidth > 2 * circles) {
        // Adding the room widens the range and so shrinks the scale, which is why the circles are
        // taken off the width first. With a range of 300, a plot of 310 and circles of 5, the room
        // is 300 * 5 / 300 = 5; the new range of 310 then puts exactly 5 pixels on each side. A
        // plot too narrow for two circles gets no room.
        const double room = (xMaximum - xMinimum) * circles / (plotWidth - 2 * circles);
        xMinimum -= room;
        xMaximum += room;
    }
    // The limit for zooming out and dragging, and the range a double click returns to.
    fullXRange_ = {xMinimum, xMaximum};
    xAxis_ = makeValueAxis(x_, x_.labelPosition == ChartAxisSettings::LabelPosition::Bottom ? Qt::AlignBottom : Qt::AlignTop,
                           xMinimum, xMaximum, true);
    // An axis with no points of its own takes the other one's data, so that its captions still
    // mean something.
    const auto [leftMinimum, leftMaximum] = valueRange(left_, lefts.empty() ? rights : lefts);
    leftAxis_ = makeValueAxis(left_, Qt::AlignLeft, leftMinimum, leftMaximum, false);
    if (right_.enabled) {
        const auto [rightMinimum, rightMaximum] = valueRange(right_, rights.empty() ? lefts : rights);
        rightAxis_ = makeValueAxis(right_, Qt::AlignRight, rightMinimum, rightMaximum, false);
    }

    for (const auto& set : *data_) {
        QValueAxis* yAxis = set.axisDependency == Dependency::Right && rightAxis_ ? rightAxis_ : leftAxis_;
        const QImage marker = set.drawCircles ? circleMarker(set, devicePixelRatioF()) : QImage();
        // Each run becomes a line of its own, so a gap in the data stays open instead of being
        // bridged. A run of a single point has no line to draw and shows only by its circle or
        // value.
        for (const std::vector<QPointF>& run : runsOf(set.entries, set.joinWithin)) {
            const QList<QPointF> points(run.begin(), run.end());
            // A series has to be in the chart before axes can be attached to it. Without them it
            // would not be drawn to the ranges set above.
            auto attach = [&](QAbstractSeries* series) {
                c->addSeries(series);
                series->attachAxis(xAxis_);
                series->attachAxis(yAxis);
            };

            const QColor fill = withAlpha(set.fillColor, set.fillAlpha);
            if (set.drawFilled && fill.alpha() > 0) {
                auto* upper = new QLineSeries;
                upper->append(points);
                auto* lower = new QLineSeries;
                // The lower edge lies on the axis's minimum, so the fill reaches down to the
                // bottom of the plot, whether or not that is zero. The area is added before the
                // line, which is then drawn on top of it.
                for (const QPointF& point : points)
                    lower->append(point.x(), yAxis->min());
                auto* area = new QAreaSeries(upper, lower);
                area->setPen(Qt::NoPen);
                area->setBrush(fill);
                attach(area);
            }

            QLineSeries* line = set.mode == LineChartDataSet::Mode::CubicBezier ? new QSplineSeries : new QLineSeries;
            line->setName(set.label);
            line->setPen(QPen(set.color, set.lineWidth));
            line->append(points);
            line->setPointLabelsVisible(set.drawValues);
            line->setPointLabelsFont(set.valueFont);
            line->setPointLabelsColor(set.color);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            if (set.drawCircles) {
                // The line stamps one picture at every point: a marker item per
                // point (a scatter series) cost more than the rest of a redraw
                // over years of days.
                line->setMarkerSize(2.0 * set.circleRadius);
                line->setLightMarker(marker);
                line->setPointsVisible(true);
            }
            attach(line);
        }
    }
    viewport()->update();
}

std::vector<std::vector<QPointF>> LineChartView::linesOf(std::size_t set) const
{
    if (!data_ || set >= data_->size())
        return {};
    // The same split as in rebuild(), so each entry matches one drawn line; an index past the last
    // set gives an empty list.
    return runsOf((*data_)[set].entries, (*data_)[set].joinWithin);
}

QString LineChartView::descriptionAt(QPointF position) const
{
    if (isShowingNoData())
        return {};
    // Starts at the reach, so a point farther away never counts. Each hit narrows it, and at equal
    // distance the later point wins, as it is drawn on top.
    double nearest = kPointReach;
    QString description;
    for (const auto& set : *data_) {
        if (!set.describePoint)
            continue;
        // Measures against the axis the set was attached to, which is the left one while no right
        // axis exists.
        const Dependency axis = set.axisDependency == Dependency::Right && rightAxis_ ? Dependency::Right : Dependency::Left;
        for (const QPointF& point : set.entries) {
            const double distance = QLineF(pointFor(point, axis), position).length();
            if (distance <= nearest) {
                nearest = distance;
                description = set.describePoint(point);
            }
        }
    }
    return description;
}

void LineChartView::showDescription(QPointF position, QPoint globalPosition)
{
    const QString description = descriptionAt(position);
    if (description.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, description, this);
}

void LineChartView::placePlotArea()
{
    // A plot area set by hand stops the chart from laying itself out. The offsets around it are
    // the room in which the captions and the legend are painted.
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    chart()->setPlotArea(whole.marginsRemoved(viewPortOffsets));
}

void LineChartView::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // The room kept for the circles depends on the plot's width.
    if (data_)
        rebuild();
    else
        placePlotArea();
}

// The range now on the screen, zoomed or not. Without an axis it is the last full range.
std::pair<double, double> LineChartView::xRange() const
{
    if (xAxis_)
        return {xAxis_->min(), xAxis_->max()};
    return fullXRange_;
}

std::pair<double, double> LineChartView::yRange(Dependency axis) const
{
    const QValueAxis* drawn = axis == Dependency::Right ? rightAxis_ : leftAxis_;
    if (drawn)
        return {drawn->min(), drawn->max()};
    const ChartAxisSettings& settings = axis == Dependency::Right ? right_ : left_;
    return valueRange(settings, Bounds{});
}

void LineChartView::setXRange(double minimum, double maximum)
{
    // Written as a negation so that NaN is refused along with empty and reversed ranges.
    if (!xAxis_ || !(maximum > minimum))
        return;
    xAxis_->setRange(minimum, maximum);
    viewport()->update();
}

QPointF LineChartView::pointFor(QPointF value, Dependency axis) const
{
    const QRectF plot = chart()->plotArea();
    const auto [x0, x1] = xRange();
    const auto [y0, y1] = yRange(axis);
    // With x from 0 to 10 on a plot that starts at 40 and is 200 wide, 5 lands at 140. Values grow
    // upward while widget y grows downward, so y is measured from the plot's bottom.
    return {plot.left() + (value.x() - x0) / (x1 - x0) * plot.width(),
            plot.bottom() - (value.y() - y0) / (y1 - y0) * plot.height()};
}

QString LineChartView::captionFor(const ChartAxisSettings& settings, double value) const
{
    // Without a formatter up to six significant digits are shown, so 1234567 would read
    // 1.23457e+06.
    return settings.valueFormatter ? settings.valueFormatter(value) : QString::number(value, 'g');
}

std::vector<LineChartView::Caption> LineChartView::xCaptions() const
{
    std::vector<Caption> captions;
    if (isShowingNoData() || !x_.enabled || !x_.drawLabels)
        return captions;
    const auto [minimum, maximum] = xRange();
    const AxisValues values = computeAxisValues(minimum, maximum, x_.labelCount,
                                                x_.granularityEnabled ? x_.granularity : 0.0, x_.centerAxisLabels);
    // Rounding can put a caption a hair outside the range; over a span of 100 anything up to
    // 0.0000001 beyond an end still counts as on it.
    const double slack = (maximum - minimum) * 1e-9;
    for (double position : values.captionPositions) {
        if (position < minimum - slack || position > maximum + slack)
            continue;
        QString text = captionFor(x_, position);
        // Neighbouring positions within one caption's unit (a day) read as one.
        if (!captions.empty() && captions.back().text == text)
            continue;
        captions.push_back({position, std::move(text)});
    }
    // Captions too wide for their places (dates with years) leave every
    // other one out until none touches its neighbour; the newest stays.
    const auto crowded = [this](const std::vector<Caption>& shown) {
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            if (xCaptionBox(shown, i).right() + kCaptionGap > xCaptionBox(shown, i + 1).left())
                return true;
        return false;
    };
    while (captions.size() > 2 && crowded(captions)) {
        std::vector<Caption> fewer;
        // Starting at 1 for an even count and at 0 for an odd one keeps the last caption: six
        // leave 1, 3 and 5, and those three then leave the first and last of them. The test runs
        // again on each thinner list, because the boxes at its ends may be shifted. Two captions
        // are left as they are.
        for (std::size_t i = captions.size() % 2 == 0 ? 1 : 0; i < captions.size(); i += 2)
            fewer.push_back(captions[i]);
        captions = std::move(fewer);
    }
    return captions;
}

std::vector<LineChartView::Caption> LineChartView::yCaptions(Dependency axis) const
{
    std::vector<Caption> captions;
    const ChartAxisSettings& settings = axis == Dependency::Right ? right_ : left_;
    if (isShowingNoData() || !settings.enabled || !settings.drawLabels)
        return captions;
    const auto [minimum, maximum] = yRange(axis);
    const AxisValues values = computeAxisValues(minimum, maximum, settings.labelCount,
                                                settings.granularityEnabled ? settings.granularity : 0.0, false);
    std::size_t count = values.entries.size();
    // Drops the last entry, the top one, where it would run into something above the plot.
    if (!settings.drawTopYLabelEntry && count > 0)
        --count;
    for (std::size_t i = 0; i < count; ++i)
        captions.push_back({values.entries[i], captionFor(settings, values.entries[i])});
    return captions;
}

QRectF LineChartView::yCaptionBox(Dependency axis, const Caption& caption) const
{
    const ChartAxisSettings& settings = axis == Dependency::Right ? right_ : left_;
    const QRectF plot = chart()->plotArea();
    const QFontMetricsF metrics(settings.labelFont);
    const double w = metrics.horizontalAdvance(caption.text);
    const double h = metrics.height();
    const double y = pointFor(QPointF(0, caption.value), axis).y();
    // The caption ends 4 pixels before the plot but never starts less than 6 from the view's edge.
    // With the plot at 40, a caption 20 wide starts at 16, and one 34 wide at 6 instead of 2,
    // closer to the plot. The right side mirrors this.
    const double left = axis == Dependency::Right ? std::min(plot.right() + kCaptionGap, width() - kEdgeMargin - w)
                                                  : std::max(kEdgeMargin, plot.left() - kCaptionGap - w);
    return QRectF(left, y - h / 2, w, h);
}

// Takes the whole list because the first and last captions are treated differently, so a box is
// right only for the list that will be drawn.
QRectF LineChartView::xCaptionBox(const std::vector<Caption>& captions, std::size_t i) const
{
    const QRectF plot = chart()->plotArea();
    const QFontMetricsF metrics(x_.labelFont);
    const double w = metrics.horizontalAdvance(captions[i].text);
    const double h = metrics.height();
    // Clear of a value caption centred on the plot's bottom (or top) corner.
    const double valueHalf = std::max(QFontMetricsF(left_.labelFont).height(), QFontMetricsF(right_.labelFont).height()) / 2;
    // With value captions 14 high, half of one hangs 7 below the plot's corner, so the gap becomes
    // 8 instead of 4.
    const double gap = std::max(kCaptionGap, valueHalf + 1.0);
    const double top =
        x_.labelPosition == ChartAxisSettings::LabelPosition::Bottom ? plot.bottom() + gap : plot.top() - gap - h;
    double left = pointFor(QPointF(captions[i].value, 0), Dependency::Left).x() - w / 2;
    const bool edge = i == 0 || i + 1 == captions.size();
    // Moves an end caption inward until it fits in the view. The inner max keeps the upper limit
    // from falling below the lower one, which std::clamp does not allow, when the text is wider
    // than the view.
    if (x_.avoidFirstLastClipping && edge)
        left = std::clamp(left, kEdgeMargin, std::max(kEdgeMargin, width() - kEdgeMargin - w));
    return QRectF(left, top, w, h);
}

// Gives the boxes the captions are painted in, from the same helpers the drawing uses, for the x
// axis first, then left and right.
std::vector<QRectF> LineChartView::captionBoxes() const
{
    std::vector<QRectF> boxes;
    const auto captions = xCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i)
        boxes.push_back(xCaptionBox(captions, i));
    for (const Dependency axis : {Dependency::Left, Dependency::Right})
        if (axis == Dependency::Left || right_.enabled)
            for (const Caption& caption : yCaptions(axis))
                boxes.push_back(yCaptionBox(axis, caption));
    return boxes;
}

void LineChartView::drawYCaptions(QPainter* painter, Dependency axis) const
{
    const ChartAxisSettings& settings = axis == Dependency::Right ? right_ : left_;
    // Has to be the font yCaptionBox() measures with, or the text would not fit its box.
    painter->setFont(settings.labelFont);
    painter->setPen(settings.labelTextColor);
    for (const Caption& caption : yCaptions(axis))
        painter->drawText(yCaptionBox(axis, caption), Qt::AlignCenter, caption.text);
}

void LineChartView::drawXCaptions(QPainter* painter) const
{
    const auto captions = xCaptions();
    painter->setFont(x_.labelFont);
    painter->setPen(x_.labelTextColor);
    for (std::size_t i = 0; i < captions.size(); ++i)
        painter->drawText(xCaptionBox(captions, i), Qt::AlignCenter, captions[i].text);
}

void LineChartView::drawLegend(QPainter* painter) const
{
    if (!legendEnabled || !data_)
        return;
    QFont font = painter->font();
    font.setPixelSize(10);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const double formSize = 8.0;
    const double y = height() - 9.0;
    // Entries run from the plot's left edge without wrapping. A label 30 wide takes 8 for the
    // form, 5 of gap, 30 of text and 12 before the next entry, 55 in all. Sets without a label
    // take no room.
    double x = viewPortOffsets.left();
    for (const auto& set : *data_) {
        if (set.label.isEmpty())
            continue;
        // Saved so that the form's pen and brush do not carry over to the texts painted after it.
        painter->save();
        switch (legendForm) {
        case LegendForm::Line:
            painter->setPen(QPen(set.color, std::max(1.0, set.lineWidth * 1.5)));
            painter->drawLine(QPointF(x, y), QPointF(x + formSize, y));
            break;
        case LegendForm::Square:
            painter->fillRect(QRectF(x, y - formSize / 2, formSize, formSize), set.color);
            break;
        case LegendForm::Circle:
            painter->setPen(Qt::NoPen);
            painter->setBrush(set.color);
            painter->drawEllipse(QRectF(x, y - formSize / 2, formSize, formSize));
            break;
        }
        painter->restore();
        x += formSize + 5.0;
        painter->setPen(legendTextColor);
        const double w = metrics.horizontalAdvance(set.label);
        // The extra pixel keeps rounding from cutting off the last letter.
        painter->drawText(QRectF(x, y - metrics.height() / 2, w + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          set.label);
        x += w + 12.0;
    }
}

// Runs after the scene's items are painted, so captions lie on top of lines and fills. The
// painter's state is saved first and restored on both ways out.
void LineChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (isShowingNoData()) {
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        painter->setPen(noDataTextColor);
        painter->drawText(QRectF(0, 0, width(), height()), Qt::AlignCenter | Qt::TextWordWrap, noDataText);
        painter->restore();
        return;
    }
    drawYCaptions(painter, Dependency::Left);
    if (right_.enabled)
        drawYCaptions(painter, Dependency::Right);
    drawXCaptions(painter);
    drawLegend(painter);
    if (!descriptionText.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(8);
        painter->setFont(font);
        painter->setPen(descriptionTextColor);
        painter->drawText(QRectF(0, 0, width() - viewPortOffsets.right(), height() - 2), Qt::AlignRight | Qt::AlignBottom,
                          descriptionText);
    }
    painter->restore();
}

void LineChartView::wheelEvent(QWheelEvent* event)
{
    if (!scaleXEnabled || !xAxis_ || event->angleDelta().y() == 0) {
        QChartView::wheelEvent(event);
        return;
    }
    const auto [minimum, maximum] = xRange();
    const QRectF plot = chart()->plotArea();
    // The value under the pointer stays where it is. On 0 to 100 with the pointer a quarter in,
    // the anchor is 25 and a step inward shows 5 to 85, where 25 is again a quarter in. The
    // factors 0.8 and 1.25 cancel out, so one step in and one out give the same width.
    const double t = std::clamp((event->position().x() - plot.left()) / plot.width(), 0.0, 1.0);
    const double anchor = minimum + t * (maximum - minimum);
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    double from = anchor - (anchor - minimum) * factor;
    double to = anchor + (maximum - anchor) * factor;
    // Zooming out ends at the full range; without this the chart would shrink into empty space.
    if (to - from >= fullXRange_.second - fullXRange_.first) {
        from = fullXRange_.first;
        to = fullXRange_.second;
    }
    setXRange(from, to);
    event->accept();
}

void LineChartView::mousePressEvent(QMouseEvent* event)
{
    if (dragEnabled && xAxis_ && event->button() == Qt::LeftButton) {
        dragFrom_ = event->position();
        dragged_ = false;
        // Drags are worked out from the range at the press and not from the last move, so rounding
        // does not add up and the point stays under the pointer.
        dragRange_ = xRange();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void LineChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_) {
        // Hovering names the point under the pointer.
        showDescription(event->position(), event->globalPosition().toPoint());
        QChartView::mouseMoveEvent(event);
        return;
    }
    // Up to three pixels of movement still count as a click. Once passed, the mark stays set, even
    // if the pointer comes back to where it started.
    dragged_ = dragged_ || QLineF(*dragFrom_, event->position()).length() > 3.0;
    const double span = dragRange_.second - dragRange_.first;
    // Moving right shows earlier values, hence the minus: 50 pixels on a plot of 200 with a span
    // of 40 shift the range by -10.
    const double shift = -(event->position().x() - dragFrom_->x()) / chart()->plotArea().width() * span;
    // Keep the shown range within the data's.
    const double from = std::clamp(dragRange_.first + shift, fullXRange_.first, fullXRange_.second - span);
    setXRange(from, from + span);
    event->accept();
}

void LineChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click without a drag names the point, for a pointer that does not hover.
    if (dragFrom_ && !dragged_)
        showDescription(event->position(), event->globalPosition().toPoint());
    // Ends the drag; from here on move events name points again.
    dragFrom_.reset();
    QChartView::mouseReleaseEvent(event);
}

void LineChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Undoes zoom and drag together; with no chart drawn, setXRange() ignores it.
    setXRange(fullXRange_.first, fullXRange_.second);
    event->accept();
}

} // namespace lumitra::platform::ui
