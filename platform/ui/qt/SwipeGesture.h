#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace lumitra::platform::ui {

// Horizontal swipes on a widget: a mouse drag or a touch that moves at
// least kDistance points sideways and twice as far sideways as up or down,
// and the arrow keys for keyboard users. Drags that start on a watched
// child count as well.
class SwipeGesture final : public QObject {
public:
    enum class Direction { Left, Right }; // the way the finger moved
    // How the arrow keys map: as the finger (Left arrow = swipe left), or as
    // pages (Right arrow = next page = swipe left).
    enum class ArrowKeys { AsFinger, AsPages };

    static constexpr int kDistance = 50;

    SwipeGesture(QWidget* target, ArrowKeys arrows, std::function<void(Direction)> onSwipe);

    void watch(QWidget* child);

    // Which way a drag from `from` to `to` swipes; false when it is no swipe.
    static bool swipeOf(QPoint from, QPoint to, Direction& direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(QPoint to);

    QWidget* target_;
    ArrowKeys arrows_;
    std::function<void(Direction)> onSwipe_;
    QPoint pressAt_;
    bool pressing_ = false;
};

} // namespace lumitra::platform::ui
