/*
 * Hands tasks from posting threads to one background thread through a deque. One mutex guards the
 * deque and both flags, and one condition variable wakes the worker as well as those waiting for
 * it to become idle.
 */
#include "platform/queue/SerialWorker.h"

namespace lumitra::platform::queue {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SerialWorker::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

void SerialWorker::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SerialWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty())
            return; // stopping, nothing left
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set before the lock is released: the deque may already be empty while the task runs, and
        // waitUntilIdle() must not return then.
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace lumitra::platform::queue
