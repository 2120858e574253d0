/*
 * Runs timed property changes on a QVariantAnimation that belongs to the object being changed, and
 * builds opacity fades on top. fadeOpacity() reads the present opacity, then lets animate() drive
 * setOpacity() from there to the goal. The name given to an animation is what lets a later one
 * find and stop it; the name given to the effect tells this code's opacity effect from others.
 */
#include "platform/ui/qt/ViewAnimation.h"

#include "platform/ui/qt/AnimationPace.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace lumitra::platform::ui::ViewAnimation {
namespace {
constexpr const char* kEffectName = "lumitra_view_opacity";

QGraphicsOpacityEffect* effectOf(const QWidget* widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect && effect->objectName() == QLatin1String(kEffectName) ? effect : nullptr;
}
} // namespace

void animate(QObject* owner, double seconds, std::function<void(double)> step, std::function<void()> completion,
             const char* name)
{
    if (name) {
        // stop() does not emit finished, so a replaced animation makes no last step and runs no
        // completion.
        const auto running = owner->findChildren<QVariantAnimation*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        for (QVariantAnimation* animation : running)
            animation->stop();
    }
    const int milliseconds = static_cast<int>(std::lround(seconds * 1000.0 * AnimationPace::durationScaleFor(owner)));
    if (milliseconds <= 0) {
        step(1.0);
        if (completion)
            completion();
        return;
    }
    auto* animation = new QVariantAnimation(owner);
    if (name)
        animation->setObjectName(QString::fromLatin1(name));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged,
                     [step](const QVariant& value) { step(value.toDouble()); });
    // Each connection holds its own copy of the step, so a step should not count on state it
    // captured by value being shared between them.
    QObject::connect(animation, &QVariantAnimation::finished, [step, completion] {
        step(1.0);
        if (completion)
            completion();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void setOpacity(QWidget* widget, double value)
{
    QGraphicsOpacityEffect* effect = effectOf(widget);
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        effect->setObjectName(QString::fromLatin1(kEffectName));
        // The widget takes ownership of the effect and deletes one it had before, whoever set
        // that.
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}

double opacity(const QWidget* widget)
{
    const QGraphicsOpacityEffect* effect = effectOf(widget);
    return effect ? effect->opacity() : 1.0;
}

void fadeOpacity(QWidget* widget, double to, double seconds, std::function<void()> completion)
{
    // Read before animate() stops a running fade, so a fade interrupted at 0.4 goes on from 0.4
    // without a jump.
    const double from = opacity(widget);
    QPointer<QWidget> target(widget);
    animate(
        widget, seconds,
        [target, from, to](double t) {
            if (target)
                setOpacity(target, from + (to - from) * t);
        },
        std::move(completion), "lumitra_view_fade");
}

} // namespace lumitra::platform::ui::ViewAnimation
