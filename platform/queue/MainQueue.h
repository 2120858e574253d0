#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace lumitra::platform::queue {

// What an event is, for ordering events that fall due at the same instant:
// timers (delayed steps, countdowns) run before camera frames.
enum class EventKind { Timer = 0, CameraFrame = 1 };

// The one queue on which everything of the application runs: frames,
// delayed steps, countdowns. Each main() makes one and hands it down. Two implementations: VirtualClockQueue (tests,
// the command line, replays: simulated time, as fast as the CPU allows) and
// the Qt event loop (platform/qt/QtMainQueue.h, real time).
class MainQueue {
public:
    using Task = std::function<void()>;
    // Time since the queue was created, in whole microseconds.
    using Duration = std::chrono::microseconds;

    virtual ~MainQueue() = default;

    // Runs the task after everything already due.
    virtual void post(Task task, EventKind kind = EventKind::Timer) = 0;
    // Runs the task once `delay` has passed (a negative delay counts as 0).
    virtual void postAfter(Duration delay, Task task, EventKind kind = EventKind::Timer) = 0;
    // Runs events until nothing is left to run or stop() is called.
    virtual void run() = 0;
    // Makes run() return after the event that is running now.
    virtual void stop() = 0;
    virtual Duration now() const = 0;
};

// Seconds as a main-queue duration, truncated to whole microseconds. Held
// within a thousand years either way (not a number: 0), so that the
// conversion and the clock arithmetic after it cannot overflow.
constexpr MainQueue::Duration secondsToDuration(double seconds)
{
    constexpr double kLimit = 1000.0 * 365.25 * 86400.0 * 1e6;
    const double microseconds = seconds * 1e6;
    if (!(microseconds == microseconds))
        return MainQueue::Duration(0);
    if (microseconds >= kLimit)
        return MainQueue::Duration(static_cast<MainQueue::Duration::rep>(kLimit));
    if (microseconds <= -kLimit)
        return MainQueue::Duration(-static_cast<MainQueue::Duration::rep>(kLimit));
    return MainQueue::Duration(static_cast<MainQueue::Duration::rep>(microseconds));
}

constexpr double durationToSeconds(MainQueue::Duration duration)
{
    return static_cast<double>(duration.count()) / 1e6;
}

} // namespace lumitra::platform::queue
