#pragma once

#include "platform/queue/MainQueue.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>

namespace lumitra::platform::queue {

// The main queue on the Qt event loop of the main thread, in real time.
// Timers are Qt's precise timers, rounded to whole milliseconds; events due
// at the same instant run in the order Qt runs them (the event kind is not
// used). post() may be called from any thread. Create it on the main thread
// after the QCoreApplication.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;

    void post(Task task, EventKind kind = EventKind::Timer) override;
    void postAfter(Duration delay, Task task, EventKind kind = EventKind::Timer) override;
    // Runs the event loop until stop().
    void run() override;
    void stop() override;
    Duration now() const override;

private:
    QObject context_;
    QEventLoop loop_;
    QElapsedTimer clock_;
};

} // namespace lumitra::platform::queue
