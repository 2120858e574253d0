#pragma once

#include <functional>

class QObject;
class QWidget;

namespace lumitra::platform::ui {

// Timed changes of a view's properties, like the phone's block animations:
// a step runs with the progress 0..1 and the completion once at the end.
// Durations follow the owner's AnimationPace, so tests that turn
// animations off see the end state at once.
namespace ViewAnimation {

// Runs at once (step(1), then the completion) when the scaled duration is 0.
// A named animation first stops the owner's running one of that name,
// whose completion then never runs.
void animate(QObject* owner, double seconds, std::function<void(double progress)> step,
             std::function<void()> completion = {}, const char* name = nullptr);

// The widget's opacity through an opacity effect of its own.
void setOpacity(QWidget* widget, double opacity);
double opacity(const QWidget* widget);
void fadeOpacity(QWidget* widget, double to, double seconds, std::function<void()> completion = {});

} // namespace ViewAnimation
} // namespace lumitra::platform::ui
