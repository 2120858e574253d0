/*
 * Maps the queue onto Qt's event loop, with context_ as the receiver of posted tasks and timers,
 * so that destroying the queue drops what has not run yet.
 */
#include "platform/queue/qt/QtMainQueue.h"

#include <QMetaObject>
#include <QTimer>

namespace lumitra::platform::queue {

QtMainQueue::QtMainQueue() { clock_.start(); }
QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(Task task, EventKind)
{
    QMetaObject::invokeMethod(&context_, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtMainQueue::postAfter(Duration delay, Task task, EventKind kind)
{
    if (delay <= Duration(0)) {
        post(std::move(task), kind);
        return;
    }
    // Rounds to the nearest millisecond: 1499 microseconds give 1, 1500 give 2.
    const auto milliseconds = static_cast<int>((delay.count() + 500) / 1000);
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, [task = std::move(task)] { task(); });
}

void QtMainQueue::run() { loop_.exec(); }
void QtMainQueue::stop() { loop_.quit(); }

MainQueue::Duration QtMainQueue::now() const { return Duration(clock_.nsecsElapsed() / 1000); }

} // namespace lumitra::platform::queue
