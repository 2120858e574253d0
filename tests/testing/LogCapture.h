/*
 * Adds a capturing sink to the global log for one scope and sets the log level, putting the
 * earlier level back at the end.
 */
#pragma once

#include "platform/foundation/CapturingLogSink.h"
#include "platform/foundation/Log.h"

#include <memory>

namespace lumitra::testing {

// Captures log lines for the lifetime of the object, at the given level.
class LogCapture {
public:
    // Members are initialised in declaration order, which matters here: the old level is read
    // before the body changes it, and sink_ exists before addSink receives it.
    explicit LogCapture(LogLevel level = LogLevel::Debug)
        : previousLevel_(Log::level()), sink_(std::make_shared<CapturingLogSink>()), id_(Log::addSink(sink_))
    {
        Log::setLevel(level);
    }
    ~LogCapture()
    {
        Log::removeSink(id_);
        Log::setLevel(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    CapturingLogSink& sink() { return *sink_; }
    CapturingLogSink* operator->() { return sink_.get(); }

private:
    LogLevel previousLevel_;
    std::shared_ptr<CapturingLogSink> sink_;
    int id_;
};

} // namespace lumitra::testing
