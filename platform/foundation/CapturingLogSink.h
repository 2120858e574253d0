/*
 * Collects log lines in memory in the order they arrive, until clear() empties the list. write()
 * stores a copy with its level, and the readers copy entries out or count them by a scan. Each
 * method takes the same mutex, so one thread may log while another reads.
 */
#pragma once

#include "platform/foundation/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace lumitra::platform::foundation {

// Keeps every line it receives; tests install it to check log texts.
class CapturingLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };

    void write(LogLevel level, std::string_view line) override
    {
        std::lock_guard lock(mutex_);
        // Copied because the view may point into a buffer that ends with the call, as the one in
        // Log::write() does.
        entries_.push_back({level, std::string(line)});
    }

    // A snapshot by value: lines written later do not appear in it.
    std::vector<Entry> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> result;
        for (const auto& entry : entries_)
            result.push_back(entry.line);
        return result;
    }

    // Number of lines equal to `line`.
    size_t count(std::string_view line) const
    {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& entry : entries_)
            n += entry.line == line ? 1 : 0;
        return n;
    }

    // Number of lines that start with `prefix`.
    size_t countPrefix(std::string_view prefix) const
    {
        // An empty prefix matches each line, so it counts them all.
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& entry : entries_)
            n += std::string_view(entry.line).starts_with(prefix) ? 1 : 0;
        return n;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace lumitra::platform::foundation
