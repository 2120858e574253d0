#pragma once

#include <memory>
#include <string>
#include <string_view>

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
// lines cost one comparison when their level is off. Thread-safe: health
// store completions log from a worker thread.
class Log {
public:
    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool enabled(LogLevel level) { return level >= currentLevel(); }

    // Adds a sink; the returned id removes it again.
    static int addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(int id);
    static void removeAllSinks();

    [[gnu::format(printf, 2, 3)]] static void write(LogLevel level, const char* format, ...);
    static void writeLine(LogLevel level, std::string_view line);

private:
    static LogLevel currentLevel();
};

// Standard error, prefixed with the level name for warnings and errors;
// lines below `least` are left out.
std::shared_ptr<LogSink> makeStandardErrorSink(LogLevel least = LogLevel::Debug);
// The system log (syslog, identity "lumitra").
std::shared_ptr<LogSink> makeSystemLogSink();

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
