/*
 * Paints a round gauge with QPainter and moves its needle, at once or by an animation. The value
 * asked for and the value the needle stands at are kept apart: setValue() sets the first, and
 * moveNeedle() brings the second after it, step by step while the animation runs. angleForValue()
 * turns a value into an angle for both the painting and the area to redraw, so the two agree.
 * Lengths scale with the smaller side of the widget, which is taken as the diameter at each paint.
 */
#include "platform/ui/qt/GaugeView.h"

#include "platform/ui/qt/QtPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QTransform>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace lumitra::platform::ui {
namespace {

// Long enough to see the needle travel, short enough that the next value seldom has to wait for
// it; a new value cuts a running sweep short anyway.
constexpr int kSweepMilliseconds = 450;

// Unit vector for an angle clockwise from straight down, in widget
// coordinates (y grows downward).
QPointF direction(float degrees)
{
    // 0 degrees gives (0, 1), straight down, and 90 gives (-1, 0), the left: clockwise as seen on
    // the screen.
    const double radians = qDegreesToRadians(static_cast<double>(degrees));
    return {-std::sin(radians), std::cos(radians)};
}

QString scaleText(float value)
{
    // A value within 0.001 of a whole number is written as that number, so float rounding in the
    // scale does not show: 29.9999 reads "30", while 2.5 keeps its one decimal.
    const double rounded = std::round(static_cast<double>(value));
    if (std::abs(rounded - static_cast<double>(value)) < 1e-3)
        return QString::number(static_cast<long long>(rounded));
    return QString::number(static_cast<double>(value), 'f', 1);
}

} // namespace

GaugeSettings GaugeSettings::inColoursOf(const Palette& palette)
{
    GaugeSettings s;
    s.unitOfMeasurementColor = qColour(palette.textPrimary);
    s.scaleColor = qColour(palette.gaugeScale);
    s.needleColor = qColour(palette.brand);
    s.faceColor = qColour(palette.background);
    return s;
}

// The palette is kept by reference and read again when painting, so it must outlive the gauge. The
// animation is a child of the gauge and goes with it.
GaugeView::GaugeView(const Palette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette), settings_(GaugeSettings::inColoursOf(palette))
{
    setAttribute(Qt::WA_TranslucentBackground);
    sweep_ = new QVariantAnimation(this);
    sweep_->setDuration(kSweepMilliseconds);
    sweep_->setEasingCurve(QEasingCurve::OutCubic);
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { moveNeedle(v.toFloat()); });
}

void GaugeView::applySettings(const GaugeSettings& settings)
{
    settings_ = settings;
    // The new scale may no longer hold the old value, so both values are brought into it and the
    // needle jumps there without a sweep.
    value_ = needleValue_ = clamp(value_);
    update();
}

// A scale may run backwards, with minValue above maxValue, so the bounds are sorted first:
// std::clamp needs the lower one first. NaN would pass through std::clamp unchanged and spoil the
// angle, so it becomes the lower bound.
float GaugeView::clamp(float value) const
{
    const float lo = std::min(settings_.minValue, settings_.maxValue);
    const float hi = std::max(settings_.minValue, settings_.maxValue);
    if (std::isnan(value))
        return lo;
    return std::clamp(value, lo, hi);
}

void GaugeView::setValue(float value, bool animated)
{
    value_ = clamp(value);
    // Stopped before the comparison, so that an old sweep cannot carry the needle on past a value
    // it has just reached.
    sweep_->stop();
    if (needleValue_ == value_)
        return;
    if (animated && isVisible()) {
        // The sweep starts where the needle stands now, not at the last target, so a value that
        // arrives in mid-sweep turns the needle without a jump.
        sweep_->setStartValue(needleValue_);
        sweep_->setEndValue(value_);
        sweep_->start();
    } else {
        moveNeedle(value_);
    }
}

void GaugeView::moveNeedle(float value)
{
    // Taken before needleValue_ changes; afterwards the old place would be unknown and the old
    // needle would stay on the screen.
    const QRect before = needleArea(needleValue_);
    needleValue_ = value;
    update(QRegion(before).united(needleArea(needleValue_)));
}

QPainterPath GaugeView::needlePath() const
{
    const auto& s = settings_;
    const double diameter = std::min(width(), height());
    const double radius = diameter / 2.0;
    const double halfWidth = s.needleWidth * diameter / 2.0;
    // The needle ends inside the tick labels, so that it never covers them.
    double length = s.needleHeight * diameter;
    if (s.showScale) {
        // This repeats the sizes paintEvent() uses for the rim, the marks and the labels, so the
        // two must change together. With the default settings at a diameter of 160, inner is 75.2
        // - 11.2 - 15.2 = 48.8, which shortens the needle from 54.4. It keeps at least 0.3 of the
        // radius even when large labels leave less room.
        const double labelSize = std::max(6.0, std::round(s.scaleFontSize * diameter));
        const double inner = radius * 0.94 - s.scaleDivisionsLength * diameter - labelSize * 1.9;
        length = std::min(length, std::max(inner, radius * 0.3));
    }
    QPainterPath needle;
    if (s.needleStyle == 1) {
        // The flat needle runs on behind the centre by 0.18 of its length, as a counterweight, and
        // narrows to about a third of its width at the tip.
        needle.moveTo(-halfWidth * 0.35, -length);
        needle.lineTo(halfWidth * 0.35, -length);
        needle.lineTo(halfWidth, length * 0.18);
        needle.lineTo(-halfWidth, length * 0.18);
    } else {
        needle.moveTo(0, -length);
        needle.lineTo(halfWidth, 0);
        needle.lineTo(-halfWidth, 0);
    }
    needle.closeSubpath();
    return needle;
}

// Uses the same shift and turn as paintEvent(). Rounding outward and two more pixels on each side
// cover the soft edge, which would otherwise leave traces behind a moving needle.
QRect GaugeView::needleArea(float value) const
{
    QTransform turn;
    turn.translate(width() / 2.0, height() / 2.0);
    turn.rotate(static_cast<double>(angleForValue(value)) + 180.0);
    return turn.map(needlePath()).boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
}

float GaugeView::angleForValue(float value) const
{
    const float span = settings_.maxValue - settings_.minValue;
    // On a scale of 0 to 100 from 70 to 290 degrees, 25 has a share of 0.25 and lands at 70 + 0.25
    // * 220 = 125. A backward scale works too, as both differences change sign. A scale without
    // span keeps the needle at the start angle instead of dividing by zero.
    const float share = span == 0.0f ? 0.0f : (clamp(value) - settings_.minValue) / span;
    return settings_.scaleStartAngle + share * (settings_.scaleEndAngle - settings_.scaleStartAngle);
}

void GaugeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double diameter = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = diameter / 2.0;
    const auto& s = settings_;

    if (s.showInnerBackground) {
        if (s.innerBackgroundStyle == 0) {
            QRadialGradient gradient(centre, radius);
            gradient.setColorAt(0.0, s.faceColor);
            gradient.setColorAt(1.0, s.faceColor.darker(115));
            painter.setBrush(gradient);
        } else {
            painter.setBrush(s.faceColor);
        }
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, radius, radius);
    }

    if (s.showScale) {
        const double rim = radius * 0.94;
        // At least one division and one subdivision, so that neither the share of the arc nor the
        // modulo below divides by zero.
        const int divisions = std::max(1, static_cast<int>(std::lround(s.scaleDivisions)));
        const int subdivisions = std::max(1, static_cast<int>(std::lround(s.scaleSubdivisions)));
        const float sweep = s.scaleEndAngle - s.scaleStartAngle;
        const int marks = divisions * subdivisions;
        const double divisionLength = s.scaleDivisionsLength * diameter;
        const double subdivisionLength = s.scaleSubdivisionsLength * diameter;

        QFont font(s.scaleFontFamily);
        font.setWeight(static_cast<QFont::Weight>(s.scaleFontWeight));
        // QFont takes only sizes above zero; six pixels also keep the labels of a tiny gauge from
        // shrinking further.
        font.setPixelSize(std::max(6, static_cast<int>(std::lround(s.scaleFontSize * diameter))));
        painter.setFont(font);

        if (s.showScaleShadow) {
            painter.setPen(QPen(qColour(palette_.shadow), diameter * 0.01));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, rim, rim);
        }

        // Runs to marks inclusive, as both ends of the arc carry a mark: 10 divisions of 10
        // subdivisions make 101 marks.
        for (int mark = 0; mark <= marks; ++mark) {
            const float angle = s.scaleStartAngle + sweep * static_cast<float>(mark) / static_cast<float>(marks);
            const QPointF unit = direction(angle);
            const bool isDivision = mark % subdivisions == 0;
            const double length = isDivision ? divisionLength : subdivisionLength;
            // Subdivisions either start at the rim or sit centred on the
            // division marks' ring.
            double outer = rim;
            // At a diameter of 160 with lengths of 0.05 and 0.02, the marks are 8 and 3.2 long;
            // the short one starts 2.4 inside the rim and ends 2.4 before the long one does.
            if (!isDivision && s.scaleSubdivisionsAligment == 1)
                outer = rim - (divisionLength - subdivisionLength) / 2.0;
            const double penWidth =
                std::max(0.6, (isDivision ? s.scaleDivisionsWidth : s.scaleSubdivisionsWidth) * diameter);
            painter.setPen(QPen(s.scaleColor, penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(centre + unit * outer, centre + unit * (outer - length));

            if (isDivision) {
                const float value =
                    s.minValue + (s.maxValue - s.minValue) * static_cast<float>(mark) / static_cast<float>(marks);
                const QPointF at = centre + unit * (rim - divisionLength - font.pixelSize() * 0.95);
                const QRectF box(at.x() - 20, at.y() - font.pixelSize(), 40, font.pixelSize() * 2.0);
                // Laying a label out costs more than the rest of the gauge:
                // only those where this paint draws. A label is centred in
                // its box and no glyph is wider than 0.7 of the font's size.
                const QString text = scaleText(value);
                // Six characters at 10 pixels may reach 21 to either side of the centre, 1 beyond
                // the 40 wide box, so the spill is 1 + 2 = 3.
                const double halfText = 0.35 * font.pixelSize() * static_cast<double>(text.size());
                const double spill = std::max(0.0, halfText - box.width() / 2.0) + 2.0;
                if (!box.adjusted(-spill, -2.0, spill, 2.0).intersects(event->rect()))
                    continue;
                painter.setPen(s.scaleColor);
                painter.drawText(box, Qt::AlignCenter, text);
            }
        }
    }

    if (s.showUnitOfMeasurement && !s.unitOfMeasurement.isEmpty()) {
        QFont font(s.unitOfMeasurementFontFamily);
        font.setPixelSize(std::max(6, static_cast<int>(std::lround(s.unitOfMeasurementFontSize * diameter))));
        painter.setFont(font);
        painter.setPen(s.unitOfMeasurementColor);
        painter.drawText(QRectF(centre.x() - radius, centre.y() + radius * 0.35, diameter, radius * 0.3),
                         Qt::AlignCenter, s.unitOfMeasurement);
    }

    // The needle, drawn pointing up and rotated into place.
    painter.save();
    painter.translate(centre);
    // The path points up while angles count from straight down, hence the half turn.
    painter.rotate(static_cast<double>(angleForValue(needleValue_)) + 180.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.needleColor);
    painter.drawPath(needlePath());
    painter.restore();

    // Drawn after the needle, so that the screw covers its pivot.
    const double screw = s.needleScrewRadius * diameter;
    if (s.needleScrewStyle == 1) {
        painter.setBrush(s.needleColor);
        painter.setPen(QPen(qColour(palette_.highlight), std::max(1.0, screw * 0.3)));
    } else {
        painter.setBrush(qColour(palette_.gaugeScrew));
        painter.setPen(Qt::NoPen);
    }
    painter.drawEllipse(centre, screw, screw);
}

void GaugeView::applyMeasurementLook(float minValue, float maxValue, float divisions)
{
    // Starts from the defaults, so settings applied earlier, the unit's text among them, do not
    // survive this call.
    GaugeSettings s = GaugeSettings::inColoursOf(palette_);
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.scaleDivisions = divisions;
    // With one subdivision each mark is a division, so the subdivision sizes below have no effect
    // until this is raised.
    s.scaleSubdivisions = 1;
    s.scaleStartAngle = 70;
    s.scaleEndAngle = 290;
    s.showScaleShadow = false;
    s.scaleFontFamily = QStringLiteral("Helvetica Neue");
    s.scaleFontWeight = 300;
    s.scaleFontSize = 0.055f;
    s.scaleSubdivisionsWidth = 0.001f;
    s.scaleSubdivisionsLength = 0.02f;
    s.scaleDivisionsWidth = 0.005f;
    s.scaleDivisionsLength = 0.05f;
    s.unitOfMeasurementFontFamily = QStringLiteral("Helvetica Neue");
    s.unitOfMeasurementFontSize = 0.07f;
    s.unitOfMeasurementColor = qColour(palette_.textPrimary);
    s.showUnitOfMeasurement = false;
    s.needleStyle = 1;
    s.needleWidth = 0.02f;
    // Half the diameter would reach the edge; as the scale is shown, needlePath() cuts the needle
    // back to just inside the labels.
    s.needleHeight = 0.5f;
    s.needleScrewStyle = 1;
    s.needleScrewRadius = 0.03f;
    s.showScale = true;
    s.innerBackgroundStyle = 1;
    s.showInnerBackground = false;
    s.scaleSubdivisionsAligment = 1;
    applySettings(s);
}

} // namespace lumitra::platform::ui
