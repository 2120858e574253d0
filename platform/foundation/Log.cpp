/*
 * Formats log lines and passes them to the one sink in force for the process. A LogRoute installs
 * a sink and level while it lives and puts the former pair back when destroyed, so nested routes
 * must end in reverse order of creation. Log::write() formats a line and writeLine() hands it to
 * the sink under the route's mutex. The sinks here write to standard error, to syslog or to a list
 * of other sinks.
 */
#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <syslog.h>
#include <utility>
#include <vector>

namespace lumitra::platform::foundation {
namespace {

// The route's level, read by every macro without the lock; Off while there
// is no route.
std::atomic<LogLevel> g_level{LogLevel::Off};

// The mutex guards the pointer and is also held while the sink writes, so lines reach it one at a
// time. A sink must therefore not log or create a LogRoute from its write().
struct Route {
    std::mutex mutex;
    std::shared_ptr<LogSink> sink;
};

Route& route()
{
    // Never destroyed: worker threads may still log while the process exits.
    static Route* instance = new Route;
    return *instance;
}

class StandardErrorSink final : public LogSink {
public:
    explicit StandardErrorSink(LogLevel least) : least_(least) {}
    void write(LogLevel level, std::string_view line) override
    {
        // A threshold of its own besides the route's, so that sinks joined by LogSinks can differ
        // in what they keep.
        if (level < least_)
            return;
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "lumitra %s: %.*s\n", logLevelName(level).data(),
                         static_cast<int>(line.size()), line.data());
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }

private:
    LogLevel least_;
};

class SystemLogSink final : public LogSink {
public:
    // openlog() keeps the pointer it is given, so the name must outlive the sink, as a literal
    // does.
    SystemLogSink() { openlog("lumitra", LOG_PID, LOG_USER); }
    void write(LogLevel level, std::string_view line) override
    {
        int priority = LOG_INFO;
        switch (level) {
        case LogLevel::Debug: priority = LOG_DEBUG; break;
        case LogLevel::Info: priority = LOG_INFO; break;
        case LogLevel::Warning: priority = LOG_WARNING; break;
        case LogLevel::Error:
        case LogLevel::Off: priority = LOG_ERR; break;
        }
        // The line is passed as an argument, so percent signs in it are not read as a format; the
        // explicit length is needed because a view need not end in a null.
        syslog(priority, "%.*s", static_cast<int>(line.size()), line.data());
    }
};

class LogSinks final : public LogSink {
public:
    explicit LogSinks(std::vector<std::shared_ptr<LogSink>> sinks) : sinks_(std::move(sinks)) {}
    void write(LogLevel level, std::string_view line) override
    {
        // The pointers are called unchecked, so the list must hold no null.
        for (const auto& sink : sinks_)
            sink->write(level, line);
    }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

} // namespace

// Relaxed is enough: the level publishes no other data, and the sink is read under the mutex.
LogLevel Log::currentLevel() { return g_level.load(std::memory_order_relaxed); }

LogRoute::LogRoute(std::shared_ptr<LogSink> sink, LogLevel least)
{
    auto& r = route();
    std::lock_guard lock(r.mutex);
    previousSink_ = std::exchange(r.sink, std::move(sink));
    // r.sink already holds the new sink here; a null one turns logging off whatever `least` says.
    previousLevel_ = g_level.exchange(r.sink ? least : LogLevel::Off, std::memory_order_relaxed);
}

LogRoute::~LogRoute()
{
    auto& r = route();
    std::lock_guard lock(r.mutex);
    r.sink = std::move(previousSink_);
    g_level.store(previousLevel_, std::memory_order_relaxed);
}

void Log::write(LogLevel level, const char* format, ...)
{
    char stackBuffer[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over a long line needs its own copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    // A negative length means the formatting failed, and the line is dropped.
    if (length < 0) {
        va_end(copy);
        return;
    }
    // The buffer holds 511 characters and the null: a length of 511 fits, one of 512 takes the
    // second pass.
    if (static_cast<size_t>(length) < sizeof stackBuffer) {
        va_end(copy);
        writeLine(level, std::string_view(stackBuffer, static_cast<size_t>(length)));
        return;
    }
    std::string line(static_cast<size_t>(length), '\0');
    // The extra byte is for the null, which lands on the string's own terminator.
    std::vsnprintf(line.data(), line.size() + 1, format, copy);
    va_end(copy);
    writeLine(level, line);
}

void Log::writeLine(LogLevel level, std::string_view line)
{
    // Tested before locking, so a refused line does not wait for a slow sink. The sink is tested
    // again under the lock because the route may have changed in between.
    if (!enabled(level))
        return;
    auto& r = route();
    std::lock_guard lock(r.mutex);
    if (r.sink)
        r.sink->write(level, line);
}

std::shared_ptr<LogSink> makeStandardErrorSink(LogLevel least) { return std::make_shared<StandardErrorSink>(least); }
std::shared_ptr<LogSink> makeSystemLogSink() { return std::make_shared<SystemLogSink>(); }
std::shared_ptr<LogSink> makeLogSinks(std::vector<std::shared_ptr<LogSink>> sinks)
{
    return std::make_shared<LogSinks>(std::move(sinks));
}

std::string_view logLevelName(LogLevel level)
{
    // The names must stay string literals: StandardErrorSink prints their data() with %s, which
    // needs the closing null.
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
    }
    return "info";
}

bool parseLogLevel(std::string_view text, LogLevel& level)
{
    // Compares with logLevelName(), so both directions share one set of names. The match is exact,
    // "Info" is refused, and `level` keeps its value on failure.
    for (LogLevel candidate : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == logLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

} // namespace lumitra::platform::foundation
