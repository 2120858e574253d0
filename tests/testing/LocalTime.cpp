/*
 * Turns wall-clock fields in a named time zone into an instant, using ICU's calendar for the
 * zone's offset.
 */
#include "testing/LocalTime.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <stdexcept>

namespace lumitra::testing {

platform::foundation::Instant localInstant(const std::string& timeZoneId, int year, int month, int day, int hour, int minute, int second)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)), status);
    // Without this, the milliseconds of the current time would stay in the result.
    calendar.clear();
    // ICU counts months from 0, so March is passed as 2.
    calendar.set(year, month - 1, day, hour, minute, second);
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status))
        throw std::runtime_error("bad local time");
    return platform::foundation::instantFromMicroseconds(static_cast<std::int64_t>(std::llround(milliseconds * 1000.0)));
}

} // namespace lumitra::testing
