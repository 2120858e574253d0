/*
 * Animates a widget by drawing a snapshot of it on an overlay, while the widget itself stays at
 * its rest place with alpha 0. A run first cuts short the one before it, then picks a start and an
 * end pose, and a QVariantAnimation moves the overlay between them. At the end finish() removes
 * the overlay, gives the widget its end alpha and calls the completion. The generation number ties
 * each delayed callback to its run, so a callback from a replaced run does nothing.
 */
#include "platform/ui/qt/AnimatedElement.h"

#include "platform/foundation/Log.h"
#include "platform/ui/qt/AnimationPace.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lumitra::platform::ui {
namespace {

// Offsets are in pixels from the rest place. A default Pose is the rest pose, which run() relies
// on.
struct Pose {
    double alpha = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    double scale = 1.0;
};

Pose interpolate(const Pose& a, const Pose& b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.alpha, b.alpha), mix(a.dx, b.dx), mix(a.dy, b.dy), mix(a.scale, b.scale)};
}

struct AnimationSpec {
    const char* name;
    bool arrives; // plain form arrives at rest; otherwise it leaves
    int milliseconds;
};

constexpr AnimationSpec kAnimations[] = {
    {"fadeIn", true, 350},     {"fadeOut", false, 350}, {"slideUp", true, 450}, {"slideLeft", true, 450},
    {"slideRight", true, 450}, {"zoomIn", true, 400},   {"zoomOut", false, 400},
};

const AnimationSpec* specFor(const QString& name)
{
    for (const auto& spec : kAnimations)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

// The distances grow with the widget, plus 24 pixels. At 200 by 100, slideUp is displaced 104 down
// (100 * 0.8 + 24) and slideLeft 124 to the right (200 * 0.5 + 24). The fades match no branch and
// differ from rest only in alpha.
Pose displacedPose(const QString& name, const QSize& size)
{
    const double horizontal = size.width() * 0.5 + 24.0;
    const double vertical = size.height() * 0.8 + 24.0;
    Pose pose;
    pose.alpha = 0.0;
    if (name == QLatin1String("slideUp"))
        pose.dy = vertical;
    else if (name == QLatin1String("slideLeft"))
        pose.dx = horizontal;
    else if (name == QLatin1String("slideRight"))
        pose.dx = -horizontal;
    else if (name == QLatin1String("zoomIn") || name == QLatin1String("zoomOut"))
        pose.scale = 0.6;
    return pose;
}

} // namespace

// Draws an animating widget's snapshot above its parent.
class SnapshotOverlay : public QWidget {
public:
    SnapshotOverlay(QWidget* parent, QPixmap snapshot, QRect restGeometry)
        : QWidget(parent), snapshot_(std::move(snapshot)), rest_(restGeometry)
    {
        // The overlay covers the whole parent, so without this it would take the clicks meant for
        // the widget's siblings.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(parent->rect());
        raise();
        show();
    }
    void setPose(const Pose& pose)
    {
        pose_ = pose;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (pose_.alpha <= 0.0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::clamp(pose_.alpha, 0.0, 1.0));
        // The origin moves to the widget's centre before scaling, so zooms shrink and grow about
        // the middle: 100 by 40 at scale 0.6 is drawn 60 by 24 around the same point.
        const QPointF centre = QRectF(rest_).center() + QPointF(pose_.dx, pose_.dy);
        painter.translate(centre);
        painter.scale(pose_.scale, pose_.scale);
        painter.drawPixmap(QRectF(-rest_.width() / 2.0, -rest_.height() / 2.0, rest_.width(), rest_.height()),
                           snapshot_, QRectF(snapshot_.rect()));
    }

private:
    QPixmap snapshot_;
    QRect rest_;
    Pose pose_;
};

AnimatedElement::AnimatedElement(QWidget* widget) : QObject(widget), widget_(widget)
{
    setObjectName(QStringLiteral("lumitra_animated_element"));
}

AnimatedElement* AnimatedElement::of(QWidget* widget)
{
    // Direct children only, as a widget inside this one may have an element of the same name.
    if (auto* existing = widget->findChild<AnimatedElement*>(QStringLiteral("lumitra_animated_element"),
                                                             Qt::FindDirectChildrenOnly))
        return existing;
    return new AnimatedElement(widget);
}

bool AnimatedElement::isAnimating() const { return running_; }

void AnimatedElement::applyAlpha(double alpha)
{
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    if (alpha_ >= 1.0) {
        if (opacity_) {
            widget_->setGraphicsEffect(nullptr); // deletes it
            opacity_ = nullptr;
        }
    } else {
        // An effect set by other code stays, since setGraphicsEffect() would delete it; alpha_ is
        // still recorded then.
        if (!opacity_ && !widget_->graphicsEffect()) {
            opacity_ = new QGraphicsOpacityEffect(widget_);
            widget_->setGraphicsEffect(opacity_);
        }
        if (opacity_)
            opacity_->setOpacity(alpha_);
    }
    const bool gone = alpha_ <= 0.01;
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, gone);
    // Nor does Tab land on what cannot be seen.
    if (gone && !focusPolicyWhileShown_) {
        // Saved only on the first call that finds the widget gone. A second one would save NoFocus
        // and lose the real policy.
        focusPolicyWhileShown_ = widget_->focusPolicy();
        widget_->setFocusPolicy(Qt::NoFocus);
    } else if (!gone && focusPolicyWhileShown_) {
        widget_->setFocusPolicy(*focusPolicyWhileShown_);
        focusPolicyWhileShown_.reset();
    }
}

void AnimatedElement::setAlpha(double alpha)
{
    cutShort();
    endAlpha_ = std::clamp(alpha, 0.0, 1.0);
    applyAlpha(endAlpha_);
}

void AnimatedElement::cutShort()
{
    // Raised before the old run is taken down, so that its finished signal or zero timer no longer
    // matches.
    ++generation_;
    completion_ = nullptr;
    if (!running_)
        return;
    running_ = false;
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
    }
    if (overlay_)
        overlay_->deleteLater();
    animation_ = nullptr;
    overlay_ = nullptr;
    // Uses the end alpha of the run being cut, so callers must set a new endAlpha_ only after this
    // call.
    applyAlpha(endAlpha_);
}

void AnimatedElement::finish()
{
    running_ = false;
    // This can run inside the animation's own finished signal, so the animation has to outlive the
    // call.
    if (animation_)
        animation_->deleteLater();
    if (overlay_)
        overlay_->deleteLater();
    animation_ = nullptr;
    overlay_ = nullptr;
    applyAlpha(endAlpha_);
    // Moved out before the call because the completion may start another run on this element,
    // which stores its own completion_. By now the widget is already in its end state.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion();
}

bool AnimatedElement::run(const QString& name, AnimationForm form, std::function<void()> completion)
{
    // An unknown name returns before cutShort(), so an animation under way goes on and the given
    // completion is never called.
    const AnimationSpec* spec = specFor(name);
    if (!spec) {
        LUMITRA_WARNING("unknown animation \"%s\"", name.toUtf8().constData());
        return false;
    }
    cutShort();
    AnimationPace::tellRun(widget_, name, form);

    const Pose rest;
    const Pose displaced = displacedPose(name, widget_->size());
    // Only the alpha can differ from rest, as cutShort() has already ended any movement. With
    // alpha 0.4, the To form fades from 0.4 to 0, while a plain arrival starts at 0 whatever the
    // alpha was.
    Pose now = rest;
    now.alpha = alpha_;
    Pose from, to;
    if (form == AnimationForm::To) {
        from = now;
        to = displaced;
    } else if (spec->arrives) {
        from = displaced;
        to = rest;
    } else {
        from = now;
        to = displaced;
    }
    endAlpha_ = to.alpha;
    completion_ = std::move(completion);
    running_ = true;

    // A slideUp of 450 ms at scale 0.5 takes 225 ms. A tiny scale can round to 0, which takes the
    // path without frames below.
    const int milliseconds = static_cast<int>(std::lround(spec->milliseconds * AnimationPace::durationScaleFor(widget_)));
    QWidget* parent = widget_->parentWidget();
    if (milliseconds <= 0 || !parent || !widget_->isVisible()) {
        // Nothing to watch: take the end pose on the next pass, so the
        // completion still runs after the caller has returned.
        applyAlpha(endAlpha_);
        // applyAlpha() has just let the mouse through to a widget that ends visible; input stays
        // off until finish().
        widget_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        const quint64 generation = generation_;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_)
                finish();
        });
        return true;
    }

    // Snapshot at full opacity, then hide the widget itself for the run.
    if (opacity_)
        opacity_->setEnabled(false);
    // With the effect on, a widget at alpha 0 would give a blank snapshot, and one at 0.5 would be
    // dimmed twice, here and by the pose.
    const QPixmap snapshot = widget_->grab();
    if (opacity_)
        opacity_->setEnabled(true);
    auto* overlay = new SnapshotOverlay(parent, snapshot, widget_->geometry());
    overlay->setPose(from);
    overlay_ = overlay;
    // Until the run ends alpha() therefore reports 0; endAlpha_ holds the value to come.
    applyAlpha(0.0);
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    auto* animation = new QVariantAnimation(this);
    animation->setDuration(milliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The overlay is the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    connect(animation, &QVariantAnimation::valueChanged, overlay, [overlay, from, to](const QVariant& t) {
        overlay->setPose(interpolate(from, to, t.toDouble()));
    });
    const quint64 generation = generation_;
    connect(animation, &QVariantAnimation::finished, this, [this, generation] {
        if (generation == generation_)
            finish();
    });
    animation_ = animation;
    animation->start();
    return true;
}

} // namespace lumitra::platform::ui
