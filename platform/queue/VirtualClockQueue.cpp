/*
 * Simulates time with a heap of events: running one moves the clock to its due time, and its task
 * may push further events.
 */
#include "platform/queue/VirtualClockQueue.h"

#include <algorithm>

namespace lumitra::platform::queue {

void VirtualClockQueue::post(Task task, EventKind kind) { postAfter(Duration(0), std::move(task), kind); }

void VirtualClockQueue::postAfter(Duration delay, Task task, EventKind kind)
{
    events_.push(Event{now_ + std::max(delay, Duration(0)), kind, nextSequence_++, std::move(task)});
}

bool VirtualClockQueue::runOne()
{
    if (events_.empty())
        return false;
    // Move the task out before running it: it may post new events.
    Event event = std::move(const_cast<Event&>(events_.top()));
    events_.pop();
    // An event can be overdue: if a task stops runUntil(5 s) at 2 s, the clock still goes to 5 s,
    // and an event due at 3 s later runs at 5 s.
    now_ = std::max(now_, event.due);
    if (event.task)
        event.task();
    return true;
}

void VirtualClockQueue::run()
{
    stopRequested_ = false;
    while (!stopRequested_ && runOne()) {
    }
    stopRequested_ = false;
}

void VirtualClockQueue::runUntil(Duration time)
{
    stopRequested_ = false;
    while (!stopRequested_ && !events_.empty() && events_.top().due <= time)
        runOne();
    stopRequested_ = false;
    now_ = std::max(now_, time);
}

} // namespace lumitra::platform::queue
