#include "platform/foundation/Clock.h"

#include <atomic>

namespace lumitra::platform::foundation {
namespace {
constexpr std::int64_t kNotFixed = INT64_MIN;
std::atomic<std::int64_t> g_fixed{kNotFixed};
} // namespace

Instant Clock::now()
{
    const std::int64_t fixed = g_fixed.load(std::memory_order_relaxed);
    if (fixed != kNotFixed)
        return instantFromMicroseconds(fixed);
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void Clock::setFixed(std::optional<Instant> instant)
{
    g_fixed.store(instant ? microsecondsSince1970(*instant) : kNotFixed, std::memory_order_relaxed);
}

} // namespace lumitra::platform::foundation
