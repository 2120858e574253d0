#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace lumitra::platform::foundation {

// An absolute instant, to the microsecond: what the stores keep for a date.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

inline Instant instantFromMicroseconds(std::int64_t microseconds)
{
    return Instant(std::chrono::microseconds(microseconds));
}
inline std::int64_t microsecondsSince1970(Instant instant) { return instant.time_since_epoch().count(); }

inline double secondsSince1970(Instant instant) { return static_cast<double>(microsecondsSince1970(instant)) / 1e6; }
// Rounded to the nearest microsecond.
Instant instantFromSeconds(double seconds);

// "2024-05-01 10:22:33 +0000": the instant in UTC, to the second.
std::string describeInstant(Instant instant);

} // namespace lumitra::platform::foundation
