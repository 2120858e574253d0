/*
 * Tells the time to the microsecond, from the system's clock unless fixedAt() stored an instant to
 * repeat.
 */
#include "platform/foundation/Clock.h"

namespace lumitra::platform::foundation {

Clock Clock::fixedAt(Instant instant)
{
    Clock clock;
    clock.fixed_ = instant;
    return clock;
}

Instant Clock::now() const
{
    if (fixed_)
        return *fixed_;
    // Rounds down, so the result is never ahead of the clock reading.
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

} // namespace lumitra::platform::foundation
