/*
 * Paints a track ring, an arc for the progress and a disc with the hint text. Two values are kept
 * apart: progress_ jumps to the target at once, while drawnProgress_ follows it through the fill
 * animation. The arc shows the drawn value and the hint the target, so the text can be ahead of
 * the arc.
 */
#include "platform/ui/qt/CircularProgressBar.h"

#include "platform/ui/qt/QtPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace lumitra::platform::ui {
namespace {
constexpr int kFillMilliseconds = 400;

// NaN is caught first because std::clamp would pass it through, all its comparisons being false.
double clampProgress(double progress) { return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0); }
} // namespace

CircularProgressBarSettings CircularProgressBarSettings::inColoursOf(const Palette& palette)
{
    CircularProgressBarSettings s;
    s.trackColor = qColour(palette.shadow);
    s.progressColor = qColour(palette.accent);
    s.hintViewBackgroundColor = qColour(palette.accent);
    return s;
}

CircularProgressBar::CircularProgressBar(const Palette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette), settings_(CircularProgressBarSettings::inColoursOf(palette))
{
    setAttribute(Qt::WA_TranslucentBackground);
    fill_ = new QVariantAnimation(this);
    fill_->setDuration(kFillMilliseconds);
    fill_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fill_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        drawnProgress_ = v.toDouble();
        update();
    });
}

void CircularProgressBar::applySettings(CircularProgressBarSettings settings)
{
    settings_ = std::move(settings);
    update();
}

void CircularProgressBar::setProgress(double progress, bool animated)
{
    const double shown = progress_;
    progress_ = clampProgress(progress);
    // Stopped first so that the old fill cannot go on writing drawnProgress_. A new fill starts
    // from what is drawn: interrupted at 0.3 on the way to 0.8, a new target of 0.5 runs from 0.3
    // to 0.5.
    fill_->stop();
    // Already drawn there: nothing moves, only a hint of the new value.
    if (drawnProgress_ == progress_) {
        if (shown != progress_)
            update();
        return;
    }
    if (animated && isVisible()) {
        fill_->setStartValue(drawnProgress_);
        fill_->setEndValue(progress_);
        fill_->start();
    } else {
        drawnProgress_ = progress_;
        update();
    }
}

void CircularProgressBar::setCornerRadius(double radius)
{
    cornerRadius_ = std::max(0.0, radius);
    update();
}

QString CircularProgressBar::hintText() const
{
    return settings_.hintText ? settings_.hintText(progress_) : QString();
}

void CircularProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (cornerRadius_ > 0.0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.setClipPath(clip);
    }

    const double side = std::min(width(), height());
    // The pen is centred on the outline, so half its width would fall outside; the extra half
    // pixel leaves room for the smoothed edge. At 60 by 60 with a bar of 3 the inset is 2 and the
    // ring 56 across.
    const double inset = settings_.barWidth / 2.0 + 0.5;
    const QRectF ring(QPointF((width() - side) / 2.0 + inset, (height() - side) / 2.0 + inset),
                      QSizeF(side - 2 * inset, side - 2 * inset));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(settings_.trackColor, settings_.barWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);

    if (drawnProgress_ > 0.004) { // below that the round cap would be a stray dot
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degrees;
        // our start angle is clockwise, and so is the fill.
        const int start = static_cast<int>(std::lround(-settings_.startAngle * 16.0));
        // Negative means clockwise. A start angle of 270 gives -4320, the top, and a progress of
        // 0.25 gives a span of -1440, a quarter turn.
        const int span = static_cast<int>(std::lround(-drawnProgress_ * 360.0 * 16.0));
        painter.setPen(QPen(settings_.progressColor, settings_.barWidth, Qt::SolidLine,
                            drawnProgress_ >= 1.0 ? Qt::FlatCap : Qt::RoundCap));
        painter.drawArc(ring, start, span);
    }

    const QString hint = hintText();
    if (!hint.isEmpty()) {
        // Measured from the middle of the bar, so the gap between bar and disc is half the bar
        // width plus the spacing.
        const double spacing = settings_.barWidth + settings_.hintViewSpacing;
        const QRectF hintRect = ring.adjusted(spacing, spacing, -spacing, -spacing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(settings_.hintViewBackgroundColor);
        painter.drawEllipse(hintRect);
        painter.setPen(qColour(palette_.onBrand));
        painter.drawText(hintRect, Qt::AlignCenter, hint);
    }
}

void CircularProgressBar::applyMeasurementLook()
{
    CircularProgressBarSettings s = CircularProgressBarSettings::inColoursOf(palette_);
    const QColor red = qColour(palette_.brand);
    s.barWidth = 5.0;
    s.startAngle = 270.0;
    s.trackColor = qColour(palette_.shadow.withAlpha(51));
    s.progressColor = red;
    s.hintViewBackgroundColor = red;
    s.hintViewSpacing = 1.0;
    // An empty text also leaves out the disc, so only the ring is drawn.
    s.hintText = [](double) { return QString(); };
    applySettings(s);
}

} // namespace lumitra::platform::ui
