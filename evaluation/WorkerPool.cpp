#include "evaluation/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumitra::evaluation {
namespace {

bool writeAll(int fd, std::string_view text)
{
    // A pipe may take only part of the text, so the rest goes out in further rounds; a call
    // interrupted by a signal is simply repeated.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The number of the next task to run, in memory shared by the workers: each
// takes its next task itself, as soon as it is free, rather than waiting for
// this process (busy with the others' results, or not even running) to hand
// one out.
using TaskCounter = std::atomic<std::size_t>;
static_assert(TaskCounter::is_always_lock_free, "the counter is shared between processes");

// A worker runs tasks until none is left, answering "number<TAB>result" for each.
[[noreturn]] void workerLoop(TaskCounter& next, std::size_t count, int out, const WorkerPool::Task& task)
{
    while (true) {
        const std::size_t index = next.fetch_add(1);
        if (index >= count)
            ::_exit(0);
        std::string result = task(index);
        std::replace(result.begin(), result.end(), '\n', ' ');
        if (!writeAll(out, std::to_string(index) + "\t" + result + "\n"))
            ::_exit(1);
    }
}

struct Worker {
    pid_t pid = -1;
    int out = -1; // its results come here
    std::string received;
};

} // namespace

int WorkerPool::defaultJobs()
{
    // Half the cores, held between 1 and 8: 12 cores give 6, 32 give 8. An unknown core count is
    // reported as 0 and gives 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2, 1u, 8u));
}

void WorkerPool::run(std::size_t count, const Task& task, const Receiver& receive, const Progress& progress) const
{
    std::vector<bool> received(count, false);
    std::size_t done = 0;
    const auto take = [&](std::size_t index, std::string result) {
        received[index] = true;
        receive(index, std::move(result));
        ++done;
        if (progress)
            progress(done, count);
    };
    const auto runHere = [&] {
        for (std::size_t index = 0; index < count; ++index)
            take(index, task(index));
    };
    const std::size_t workerCount = std::min<std::size_t>(static_cast<std::size_t>(jobs_), count);
    if (workerCount <= 1) {
        runHere();
        return;
    }

    void* shared = ::mmap(nullptr, sizeof(TaskCounter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        runHere();
        return;
    }
    auto* next = new (shared) TaskCounter(0);

    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> workers;
    workers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) {
        int fromWorker[2];
        if (::pipe(fromWorker) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fromWorker[0]);
            for (const auto& other : workers)
                ::close(other.out);
            workerLoop(*next, count, fromWorker[1], task);
        }
        ::close(fromWorker[1]);
        if (pid < 0) {
            ::close(fromWorker[0]);
            break;
        }
        // It is at work while the next ones are forked (a fork takes a while).
        workers.push_back({pid, fromWorker[0], {}});
    }

    while (std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.out >= 0; })) {
        std::vector<pollfd> polls;
        std::vector<Worker*> polled;
        for (auto& worker : workers) {
            if (worker.out >= 0) {
                polls.push_back({worker.out, POLLIN, 0});
                polled.push_back(&worker);
            }
        }
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if (polls[i].revents == 0)
                continue;
            Worker& worker = *polled[i];
            char buffer[65536];
            const ssize_t got = ::read(worker.out, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // The worker is gone, done or dead.
                ::close(worker.out);
                worker.out = -1;
                continue;
            }
            worker.received.append(buffer, static_cast<std::size_t>(got));
            std::size_t newline;
            while ((newline = worker.received.find('\n')) != std::string::npos) {
                std::string line = worker.received.substr(0, newline);
                worker.received.erase(0, newline + 1);
                const auto tab = line.find('\t');
                const std::size_t index = std::stoul(line.substr(0, tab));
                if (index < count && !received[index])
                    take(index, tab == std::string::npos ? std::string() : std::move(line.erase(0, tab + 1)));
            }
        }
    }
    for (auto& worker : workers) {
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Without a worker, the tasks are run here; but a task whose worker died
    // gives nothing rather than being run again here, where it might take
    // this process down too.
    const bool anyWorker = !workers.empty();
    next->~TaskCounter();
    ::munmap(shared, sizeof(TaskCounter));
    if (!anyWorker)
        runHere();
}

} // namespace lumitra::evaluation
