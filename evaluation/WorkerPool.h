#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumitra {

// Runs independent tasks in worker processes forked from this one, so that
// each has its own copy of the process-wide state (the data directory, the
// user defaults, the transform planner) and none can disturb another. Each
// task returns one line of text (no newline). Results come back in task
// order; a task whose worker died gives none. With one job, or when no
// worker can be started, the tasks run here, one after another.
class WorkerPool {
public:
    using Task = std::function<std::string(std::size_t index)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit WorkerPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    std::vector<std::optional<std::string>> run(std::size_t count, const Task& task,
                                                const Progress& progress = {}) const;

    // A sensible number of workers for this machine.
    static int defaultJobs();

private:
    int jobs_;
};

} // namespace lumitra
