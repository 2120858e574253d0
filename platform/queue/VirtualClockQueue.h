#pragma once

#include "platform/queue/MainQueue.h"

#include <cstdint>
#include <queue>
#include <vector>

namespace lumitra::platform::queue {

// A main queue on simulated time. Time stands still while an event runs and
// jumps to the next event's due time when it ends, so a one-minute
// recording replays as fast as the CPU allows, with the same timing every
// run.
//
// Order: by due time; at the same due time timers before camera frames;
// otherwise in the order the events were posted.
//
// Frame timing (relied on by the command line and the evaluation replay):
// a camera source started at time T delivers its frame k (k = 0, 1, ...)
// at T + (k + 1)/15 s, in whole microseconds truncated (see FrameTiming.h).
class VirtualClockQueue final : public MainQueue {
public:
    void post(Task task, EventKind kind = EventKind::Timer) override;
    void postAfter(Duration delay, Task task, EventKind kind = EventKind::Timer) override;
    void run() override;
    void stop() override { stopRequested_ = true; }
    Duration now() const override { return now_; }

    // Runs the events due at or before `time`, then sets the clock to it.
    void runUntil(Duration time);
    void runFor(Duration span) { runUntil(now_ + span); }
    // Runs the next event; false when there is none.
    bool runOne();
    bool empty() const { return events_.empty(); }
    std::size_t pending() const { return events_.size(); }

private:
    struct Event {
        Duration due;
        EventKind kind;
        std::uint64_t sequence;
        Task task;
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const
        {
            if (a.due != b.due)
                return a.due > b.due;
            if (a.kind != b.kind)
                return a.kind > b.kind;
            return a.sequence > b.sequence;
        }
    };

    std::priority_queue<Event, std::vector<Event>, Later> events_;
    Duration now_{0};
    std::uint64_t nextSequence_ = 0;
    bool stopRequested_ = false;
};

} // namespace lumitra::platform::queue
