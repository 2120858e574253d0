#pragma once

#include "platform/foundation/Instant.h"
#include "platform/foundation/TimeAndPlace.h"

#include <string>

namespace lumitra::testing {

// The instant of a wall-clock time in a time zone (Gregorian calendar).
platform::foundation::Instant localInstant(const std::string& timeZoneId, int year, int month, int day, int hour, int minute,
                     int second = 0);

// A fixed moment in a chosen locale and time zone, for a test's context
// and what it hands them to.
inline platform::foundation::TimeAndPlace fixedTimeAndPlace(platform::foundation::Instant now,
                                                            platform::foundation::DeviceLocale locale)
{
    return {platform::foundation::Clock::fixedAt(now), std::move(locale)};
}

} // namespace lumitra::testing
