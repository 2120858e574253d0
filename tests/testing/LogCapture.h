/*
 * Collects log output in memory by pairing a capturing sink with a route that feeds it, both owned
 * by one object.
 */
#pragma once

#include "platform/foundation/CapturingLogSink.h"
#include "platform/foundation/Log.h"

#include <memory>

namespace lumitra::testing {

// Captures log lines for the lifetime of the object, at the given level.
class LogCapture {
public:
    explicit LogCapture(platform::foundation::LogLevel level = platform::foundation::LogLevel::Debug)
        : sink_(std::make_shared<platform::foundation::CapturingLogSink>()), route_(sink_, level)
    {
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    platform::foundation::CapturingLogSink& sink() { return *sink_; }
    platform::foundation::CapturingLogSink* operator->() { return sink_.get(); }
    const platform::foundation::CapturingLogSink* operator->() const { return sink_.get(); }

private:
    // Must stay declared before the route, which is built from it; members are destroyed in
    // reverse, so the route goes first.
    std::shared_ptr<platform::foundation::CapturingLogSink> sink_;
    platform::foundation::LogRoute route_;
};

} // namespace lumitra::testing
