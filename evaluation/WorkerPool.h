#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumitra::evaluation {

// Runs independent tasks in worker processes forked from this one, so that
// each has its own copy of the process-wide state (the data directory, the
// user defaults, the transform planner) and none can disturb another. Each
// worker takes the next task as soon as it is free. Each task returns one
// line of text (no newline), which is received here as soon
// as it comes, while the other tasks still run, in the order they finish; a
// task whose worker died gives none. With one job, or when no worker can be
// started, the tasks run here, one after another.
class WorkerPool {
public:
    using Task = std::function<std::string(std::size_t index)>;
    using Receiver = std::function<void(std::size_t index, std::string result)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit WorkerPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    void run(std::size_t count, const Task& task, const Receiver& receive, const Progress& progress = {}) const;

    // A sensible number of workers for this machine.
    static int defaultJobs();

private:
    int jobs_;
};

} // namespace lumitra::evaluation
