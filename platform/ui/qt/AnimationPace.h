#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QCoreApplication;
class QWidget;

namespace lumitra::platform::ui {

enum class AnimationForm;

// How fast the animations of a widget tree run, and who is told of each
// one that starts (tests watch the order). A pace is kept by a widget, for
// it and everything inside it, or by the application object, for every
// window; an animation takes the nearest one up its widget's tree, then
// the application's, else the plain pace (full length, nobody told). The
// run's main() sets the application's where it makes the application.
class AnimationPace final : public QObject {
    Q_OBJECT
public:
    using RunObserver = std::function<void(QWidget*, const QString& name, AnimationForm form)>;

    // Scales every duration; 0 ends animations on the next event-loop pass.
    double durationScale = 1.0;
    RunObserver observer;

    // The pace `owner` keeps (a widget or the application), made on first
    // use at the pace it had until then.
    static AnimationPace& of(QObject& owner);
    // What an animation of `widget` runs at; null: the application's.
    static double durationScaleFor(const QObject* widget);
    // Tells the pace's observer, if any, of an animation of `widget`.
    static void tellRun(QWidget* widget, const QString& name, AnimationForm form);

private:
    explicit AnimationPace(QObject& owner);
    static const AnimationPace* nearest(const QObject* from);
};

} // namespace lumitra::platform::ui
