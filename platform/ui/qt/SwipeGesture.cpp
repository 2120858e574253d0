/*
 * Turns mouse drags, touches and arrow keys on a target widget into calls of one callback with a
 * direction. As an event filter it notes where a press began in pressAt_, and finish() compares
 * that with the release through swipeOf(). Mouse events are only watched and go on to their
 * widget, while touches and the two arrow keys end here.
 */
#include "platform/ui/qt/SwipeGesture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

#include <cstdlib>

namespace lumitra::platform::ui {

SwipeGesture::SwipeGesture(QWidget* target, ArrowKeys arrows, std::function<void(Direction)> onSwipe)
    : QObject(target), target_(target), arrows_(arrows), onSwipe_(std::move(onSwipe))
{
    target->setAttribute(Qt::WA_AcceptTouchEvents);
    target->installEventFilter(this);
}

void SwipeGesture::watch(QWidget* child) { child->installEventFilter(this); }

bool SwipeGesture::swipeOf(QPoint from, QPoint to, Direction& direction)
{
    const QPoint delta = to - from;
    // A move of (-60, 20) is a swipe to the left; (-60, 35) is none, since 60 is less than twice
    // 35.
    if (std::abs(delta.x()) < kDistance || std::abs(delta.x()) < 2 * std::abs(delta.y()))
        return false;
    direction = delta.x() < 0 ? Direction::Left : Direction::Right;
    return true;
}

void SwipeGesture::finish(QPoint to)
{
    Direction direction;
    if (swipeOf(pressAt_, to, direction) && onSwipe_)
        onSwipe_(direction);
}

bool SwipeGesture::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressing_ = true;
            // The press may come from a watched child with coordinates of its own, so both ends of
            // a drag are mapped to the target.
            pressAt_ = target_->mapFromGlobal(mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressing_ && mouse->button() == Qt::LeftButton) {
            // Cleared before the callback: a release that a child ignores reaches the target too,
            // and must not count twice.
            pressing_ = false;
            finish(target_->mapFromGlobal(mouse->globalPosition().toPoint()));
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchEnd: {
        if (watched != target_)
            break;
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty()) {
            const QPoint at = touch->points().first().position().toPoint();
            if (event->type() == QEvent::TouchBegin)
                pressAt_ = at;
            else
                finish(at);
        }
        // Qt sends the later events of a touch only to a widget that accepted its beginning.
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        if (watched != target_)
            break;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            break;
        // With AsPages the Right arrow compares false with false, which gives true: a swipe to the
        // left.
        const bool left = (key == Qt::Key_Left) == (arrows_ == ArrowKeys::AsFinger);
        if (onSwipe_)
            onSwipe_(left ? Direction::Left : Direction::Right);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumitra::platform::ui
