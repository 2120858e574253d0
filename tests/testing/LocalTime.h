#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"

#include <string>

namespace lumitra::testing {

// The instant of a wall-clock time in a time zone (Gregorian calendar).
platform::foundation::Instant localInstant(const std::string& timeZoneId, int year, int month, int day, int hour, int minute,
                     int second = 0);

// Fixes the clock and the user's locale and time zone for one test.
class FixedTimeAndPlace {
public:
    FixedTimeAndPlace(platform::foundation::Instant now, platform::foundation::DeviceLocale locale)
    {
        platform::foundation::Clock::setFixed(now);
        platform::foundation::DeviceLocale::setOverride(std::move(locale));
    }
    ~FixedTimeAndPlace()
    {
        platform::foundation::Clock::setFixed(std::nullopt);
        platform::foundation::DeviceLocale::setOverride(std::nullopt);
    }
    FixedTimeAndPlace(const FixedTimeAndPlace&) = delete;
    FixedTimeAndPlace& operator=(const FixedTimeAndPlace&) = delete;
};

} // namespace lumitra::testing
