#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace lumitra::platform::camera {

// Hands frames from a camera thread to the main queue and discards late
// ones: at most one frame waits; a newer frame replaces a waiting one, which
// then counts as dropped. put() tells the camera thread whether it must
// schedule a delivery (none is scheduled yet).
template <typename Frame>
class LatestFrameMailbox {
public:
    struct Delivery {
        Frame frame;
        std::int64_t droppedBefore = 0; // frames replaced while this one waited
    };

    // True when no delivery is scheduled: the caller schedules one.
    bool put(Frame frame)
    {
        std::lock_guard lock(mutex_);
        if (waiting_)
            ++dropped_;
        waiting_ = std::move(frame);
        const bool schedule = !scheduled_;
        scheduled_ = true;
        return schedule;
    }

    // Called by the scheduled delivery on the main queue.
    std::optional<Delivery> take()
    {
        std::lock_guard lock(mutex_);
        scheduled_ = false;
        if (!waiting_)
            return std::nullopt;
        Delivery delivery{std::move(*waiting_), dropped_};
        waiting_.reset();
        dropped_ = 0;
        return delivery;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        waiting_.reset();
        dropped_ = 0;
    }

private:
    std::mutex mutex_;
    std::optional<Frame> waiting_;
    std::int64_t dropped_ = 0;
    bool scheduled_ = false;
};

} // namespace lumitra::platform::camera
