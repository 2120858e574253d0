/*
 * Keeps a pace as a named child object of its owner, so it is found through the object tree and
 * goes away with the owner. Look-ups climb the parents from a widget and ask the application
 * object last, since it is no widget's parent.
 */
#include "platform/ui/qt/AnimationPace.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace lumitra::platform::ui {
namespace {
constexpr const char* kName = "lumitra_animation_pace";

const AnimationPace* keptBy(const QObject* owner)
{
    return owner ? owner->findChild<const AnimationPace*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

AnimationPace::AnimationPace(QObject& owner) : QObject(&owner) { setObjectName(QString::fromLatin1(kName)); }

AnimationPace& AnimationPace::of(QObject& owner)
{
    if (auto* kept = owner.findChild<AnimationPace*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
        return *kept;
    // Read before the new pace is attached, or the search would find that one with its default of
    // 1. Under an application pace of 0.5, a widget's new pace starts at 0.5.
    const double scale = durationScaleFor(&owner);
    auto* pace = new AnimationPace(owner);
    pace->durationScale = scale;
    return *pace;
}

const AnimationPace* AnimationPace::nearest(const QObject* from)
{
    for (const QObject* at = from; at; at = at->parent()) {
        if (const AnimationPace* kept = keptBy(at))
            return kept;
    }
    return keptBy(QCoreApplication::instance());
}

double AnimationPace::durationScaleFor(const QObject* widget)
{
    const AnimationPace* pace = nearest(widget);
    return pace ? std::max(0.0, pace->durationScale) : 1.0;
}

void AnimationPace::tellRun(QWidget* widget, const QString& name, AnimationForm form)
{
    const AnimationPace* pace = nearest(widget);
    if (pace && pace->observer)
        pace->observer(widget, name, form);
}

} // namespace lumitra::platform::ui
