#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::platform::foundation {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Receives every formatted line at or above the log's level.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
};

// The one log facility. Lines use printf-style formats; the LUMITRA_LOG_*
// macros test the level before anything is formatted, so chatty per-frame
// lines cost one comparison when their level is off. Lines go where the
// program's main()-level wiring routes them (a LogRoute); with no route they
// go nowhere and nothing is formatted. Thread-safe: health store completions
// log from a worker thread.
class Log {
public:
    static bool enabled(LogLevel level) { return level >= currentLevel(); }

    [[gnu::format(printf, 2, 3)]] static void write(LogLevel level, const char* format, ...);
    static void writeLine(LogLevel level, std::string_view line);

private:
    friend class LogRoute;
    static LogLevel currentLevel();
};

// Sends the log's lines at `least` and above to `sink` for as long as it
// lives; the route it replaced comes back when it ends. Made by a program's
// main()-level wiring (through its context) and by the tests that read lines.
class LogRoute {
public:
    LogRoute(std::shared_ptr<LogSink> sink, LogLevel least);
    ~LogRoute();
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;

private:
    std::shared_ptr<LogSink> previousSink_;
    LogLevel previousLevel_;
};

// Standard error, prefixed with the level name for warnings and errors;
// lines below `least` are left out.
std::shared_ptr<LogSink> makeStandardErrorSink(LogLevel least = LogLevel::Debug);
// The system log (syslog, identity "lumitra").
std::shared_ptr<LogSink> makeSystemLogSink();
// Every line to each of `sinks`, in order.
std::shared_ptr<LogSink> makeLogSinks(std::vector<std::shared_ptr<LogSink>> sinks);

std::string_view logLevelName(LogLevel level);
// Parses "debug", "info", "warning", "error" or "off"; false when unknown.
bool parseLogLevel(std::string_view text, LogLevel& level);

} // namespace lumitra::platform::foundation

#define LUMITRA_LOG_AT(level, ...)                                           \
    do {                                                                     \
        if (::lumitra::platform::foundation::Log::enabled(level))            \
            ::lumitra::platform::foundation::Log::write(level, __VA_ARGS__); \
    } while (0)

#define LUMITRA_DEBUG(...) LUMITRA_LOG_AT(::lumitra::platform::foundation::LogLevel::Debug, __VA_ARGS__)
#define LUMITRA_INFO(...) LUMITRA_LOG_AT(::lumitra::platform::foundation::LogLevel::Info, __VA_ARGS__)
#define LUMITRA_WARNING(...) LUMITRA_LOG_AT(::lumitra::platform::foundation::LogLevel::Warning, __VA_ARGS__)
#define LUMITRA_ERROR(...) LUMITRA_LOG_AT(::lumitra::platform::foundation::LogLevel::Error, __VA_ARGS__)
