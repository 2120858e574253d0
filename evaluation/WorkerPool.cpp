#include "evaluation/WorkerPool.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumitra {
namespace {

bool writeAll(int fd, std::string_view text)
{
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

// A worker reads task numbers, one a line, and answers "number<TAB>result".
[[noreturn]] void workerLoop(int in, int out, const WorkerPool::Task& task)
{
    std::string pending;
    char buffer[256];
    while (true) {
        const auto newline = pending.find('\n');
        if (newline == std::string::npos) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                ::_exit(0);
            pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        const std::string line = pending.substr(0, newline);
        pending.erase(0, newline + 1);
        const std::size_t index = std::stoul(line);
        std::string result = task(index);
        std::replace(result.begin(), result.end(), '\n', ' ');
        if (!writeAll(out, line + "\t" + result + "\n"))
            ::_exit(1);
    }
}

struct Worker {
    pid_t pid = -1;
    int in = -1;  // we write task numbers here
    int out = -1; // and read results here
    std::string received;
    bool busy = false;
};

} // namespace

int WorkerPool::defaultJobs()
{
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
    const auto runHere = [&](std::size_t from) {
        for (std::size_t index = from; index < count; ++index)
            if (!received[index])
                take(index, task(index));
    };
    const std::size_t workerCount = std::min<std::size_t>(static_cast<std::size_t>(jobs_), count);
    if (workerCount <= 1) {
        runHere(0);
        return;
    }

    std::fflush(stdout);
    std::fflush(stderr);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    std::vector<Worker> workers;
    workers.reserve(workerCount);
    std::size_t next = 0;
    const auto handOut = [&](Worker& worker) {
        if (next < count && writeAll(worker.in, std::to_string(next) + "\n")) {
            ++next;
            worker.busy = true;
            return;
        }
        worker.busy = false;
        if (worker.in >= 0) {
            ::close(worker.in);
            worker.in = -1;
        }
    };
    for (std::size_t i = 0; i < workerCount; ++i) {
        int toWorker[2], fromWorker[2];
        if (::pipe(toWorker) != 0)
            break;
        if (::pipe(fromWorker) != 0) {
            ::close(toWorker[0]);
            ::close(toWorker[1]);
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(toWorker[1]);
            ::close(fromWorker[0]);
            for (const auto& other : workers) {
                ::close(other.in);
                ::close(other.out);
            }
            workerLoop(toWorker[0], fromWorker[1], task);
        }
        ::close(toWorker[0]);
        ::close(fromWorker[1]);
        if (pid < 0) {
            ::close(toWorker[1]);
            ::close(fromWorker[0]);
            break;
        }
        workers.push_back({pid, toWorker[1], fromWorker[0], {}, false});
        // At work while the next ones are forked (a fork takes milliseconds).
        handOut(workers.back());
    }

    if (workers.empty()) {
        ::sigaction(SIGPIPE, &previous, nullptr);
        runHere(0);
        return;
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
                // The worker is gone; what it held is run by whoever is left
                // (or here, at the end).
                ::close(worker.out);
                worker.out = -1;
                if (worker.in >= 0) {
                    ::close(worker.in);
                    worker.in = -1;
                }
                continue;
            }
            worker.received.append(buffer, static_cast<std::size_t>(got));
            std::size_t newline;
            while ((newline = worker.received.find('\n')) != std::string::npos) {
                std::string line = worker.received.substr(0, newline);
                worker.received.erase(0, newline + 1);
                // The worker's next task first: it works while this one is taken.
                handOut(worker);
                const auto tab = line.find('\t');
                const std::size_t index = std::stoul(line.substr(0, tab));
                if (index < count && !received[index])
                    take(index, tab == std::string::npos ? std::string() : std::move(line.erase(0, tab + 1)));
            }
        }
    }
    for (auto& worker : workers) {
        if (worker.in >= 0)
            ::close(worker.in);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    // A task whose worker died gives nothing rather than being run again
    // here, where it might take this process down too.
}

} // namespace lumitra
