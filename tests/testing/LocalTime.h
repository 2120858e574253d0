#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"

#include <string>

namespace lumitra::testing {

// The instant of a wall-clock time in a time zone (Gregorian calendar).
Instant localInstant(const std::string& timeZoneId, int year, int month, int day, int hour, int minute,
                     int second = 0);

// Fixes the clock and the user's locale and time zone for one test.
class FixedTimeAndPlace {
public:
    FixedTimeAndPlace(Instant now, DeviceLocale locale)
    {
        Clock::setFixed(now);
        DeviceLocale::setOverride(std::move(locale));
    }
    ~FixedTimeAndPlace()
    {
        Clock::setFixed(std::nullopt);
        DeviceLocale::setOverride(std::nullopt);
    }
    FixedTimeAndPlace(const FixedTimeAndPlace&) = delete;
    FixedTimeAndPlace& operator=(const FixedTimeAndPlace&) = delete;
};

} // namespace lumitra::testing
