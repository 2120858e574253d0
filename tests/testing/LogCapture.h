#pragma once

#include "platform/foundation/CapturingLogSink.h"
#include "platform/foundation/Log.h"

#include <memory>

namespace lumitra::testing {

// Captures log lines for the lifetime of the object, at the given level.
class LogCapture {
public:
    explicit LogCapture(platform::foundation::LogLevel level = platform::foundation::LogLevel::Debug)
        : previousLevel_(platform::foundation::Log::level()), sink_(std::make_shared<platform::foundation::CapturingLogSink>()), id_(platform::foundation::Log::addSink(sink_))
    {
        platform::foundation::Log::setLevel(level);
    }
    ~LogCapture()
    {
        platform::foundation::Log::removeSink(id_);
        platform::foundation::Log::setLevel(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    platform::foundation::CapturingLogSink& sink() { return *sink_; }
    platform::foundation::CapturingLogSink* operator->() { return sink_.get(); }

private:
    platform::foundation::LogLevel previousLevel_;
    std::shared_ptr<platform::foundation::CapturingLogSink> sink_;
    int id_;
};

} // namespace lumitra::testing
