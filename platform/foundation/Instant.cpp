#include "platform/foundation/Instant.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace lumitra {

Instant instantFromSeconds(double seconds)
{
    return instantFromMicroseconds(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

std::string describeInstant(Instant instant)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const std::time_t time = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace lumitra
