/*
 * Draws a widget's picture with a bright band laid over it, placed by the time since start(). A
 * timer only asks for redraws; draw() reads the clock through bandPosition(), so late ticks make
 * the movement coarser but never slower. While the band is off, because the effect is stopped or
 * held, the plain picture is drawn and the stored one is dropped.
 */
#include "platform/ui/qt/LightSweepEffect.h"

#include <QLabel>
#include <QLinearGradient>
#include <algorithm>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace lumitra::platform::ui {
namespace {

// About 30 redraws a second.
constexpr int kFrameMilliseconds = 33;

} // namespace

LightSweepEffect* LightSweepEffect::installedOn(const QWidget* widget)
{
    return qobject_cast<LightSweepEffect*>(widget->graphicsEffect());
}

LightSweepEffect* LightSweepEffect::of(QWidget* widget, const Palette& palette)
{
    if (auto* existing = installedOn(widget))
        return existing;
    // The widget takes ownership of the effect. A widget holds one graphics effect at a time, so
    // an effect of another kind is deleted here and replaced.
    auto* effect = new LightSweepEffect(widget, LightSweepSettings{qColour(palette.highlight)});
    widget->setGraphicsEffect(effect);
    return effect;
}

LightSweepEffect::LightSweepEffect(QObject* parent, LightSweepSettings settings)
    : QGraphicsEffect(parent), settings_(settings), ticker_(new QTimer(this)), label_(qobject_cast<QLabel*>(parent))
{
    connect(ticker_, &QTimer::timeout, this, [this] { tick(); });
}

void LightSweepEffect::start()
{
    if (running_)
        return;
    running_ = true;
    // The clock starts anew, so the band enters from the left each time.
    clock_.start();
    ticker_->start(kFrameMilliseconds);
    update();
}

// While the band rests off the text between sweeps nothing changes: the
// next redraw is at the next sweep's start.
void LightSweepEffect::tick()
{
    update();
    // With 1400 of sweep and 500 of pause the period is 1900; a tick at 1500 waits 400 for the
    // next sweep instead of 33.
    const qint64 period = settings_.sweepMilliseconds + settings_.pauseMilliseconds;
    const qint64 at = period > 0 ? clock_.elapsed() % period : 0;
    ticker_->start(at < settings_.sweepMilliseconds ? kFrameMilliseconds : static_cast<int>(period - at));
}

void LightSweepEffect::stop()
{
    if (!running_)
        return;
    running_ = false;
    ticker_->stop();
    update();
}

// Clock and timer run on while held, so on release the band is where it would have been without
// the hold.
void LightSweepEffect::holdAtRest(bool hold)
{
    if (held_ == hold)
        return;
    held_ = hold;
    update();
}

double LightSweepEffect::bandPosition() const
{
    if (!running_ || held_)
        return -1.0;
    const qint64 period = settings_.sweepMilliseconds + settings_.pauseMilliseconds;
    const qint64 at = period > 0 ? clock_.elapsed() % period : 0;
    // The band enters fully from the left and leaves fully to the right.
    const double travel = static_cast<double>(at) / std::max(1, settings_.sweepMilliseconds);
    // The value is the band's centre in shares of the width. At a band width of 0.35 it goes from
    // -0.35 through 0.5 at half time to 1.35, and the pause carries it further right, out of
    // sight.
    return -settings_.bandWidth + travel * (1.0 + 2.0 * settings_.bandWidth);
}

std::optional<LightSweepEffect::LabelLook> LightSweepEffect::labelLook(const QPainter& painter) const
{
    // No look means no comparison, so draw() takes a new picture each time.
    if (!label_ || !painter.device())
        return std::nullopt;
    return LabelLook{label_->text(),      label_->size(),   label_->font(),      label_->palette().cacheKey(),
                     static_cast<int>(label_->alignment()), label_->margin(), label_->indent(), label_->isEnabled(),
                     painter.device()->devicePixelRatio()};
}

void LightSweepEffect::draw(QPainter* painter)
{
    if (!running_ || held_) {
        // Dropped so that the next start takes a new picture, and none is held in memory
        // meanwhile.
        source_ = QPixmap();
        sourceLook_.reset();
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        painter->drawPixmap(offset, source);
        return;
    }
    // Drawing a label lays its text out: done again only when it changed.
    const auto look = labelLook(*painter);
    if (!look || look != sourceLook_ || source_.isNull()) {
        source_ = sourcePixmap(Qt::LogicalCoordinates, &sourceOffset_, QGraphicsEffect::PadToEffectiveBoundingRect);
        sourceLook_ = look;
    }
    const QPoint offset = sourceOffset_;
    if (source_.isNull()) {
        painter->drawPixmap(offset, source_);
        return;
    }
    // Painting on the copy detaches it, so source_ stays plain for the next frame.
    QPixmap lit = source_;
    {
        QPainter overlay(&lit);
        // Colours only pixels the picture already covers, in proportion to their opacity; the
        // transparent background stays clear.
        overlay.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // Painting on a pixmap uses logical units, so the pixel size is divided by the ratio. At
        // 200 wide and position 0.5, the band runs from 65 to 135.
        const double width = lit.width() / lit.devicePixelRatio();
        const double centre = bandPosition() * width;
        const double half = settings_.bandWidth * width / 2.0;
        QLinearGradient band(centre - half, 0, centre + half, 0);
        QColor clear = settings_.highlight;
        clear.setAlpha(0);
        band.setColorAt(0.0, clear);
        band.setColorAt(0.5, settings_.highlight);
        band.setColorAt(1.0, clear);
        overlay.fillRect(QRectF(0, 0, width, lit.height() / lit.devicePixelRatio()), band);
    }
    painter->drawPixmap(offset, lit);
}

} // namespace lumitra::platform::ui
