/*
 * Answers calendar-day questions through one ICU calendar and a cache of the last day looked up.
 * startOfDay, dayKey and, by way of startOfDay, daysAgo go through dayOf, which asks ICU when the
 * date lies outside the cached day. addingDays works on the calendar directly and leaves the cache
 * alone. Each use sets the calendar's time first, so nothing carries over from an earlier call,
 * but the shared state rules out concurrent use.
 */
#include "history/DeviceCalendar.h"

#include "platform/foundation/Log.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace lumitra::history {
namespace {

UDate toUDate(platform::foundation::Instant instant) { return static_cast<double>(platform::foundation::microsecondsSince1970(instant)) / 1000.0; }
platform::foundation::Instant fromUDate(UDate milliseconds)
{
    // Rounds to the nearest microsecond, since the product of a fractional double can fall just
    // short of a whole number.
    return platform::foundation::instantFromMicroseconds(static_cast<std::int64_t>(std::llround(milliseconds * 1000.0)));
}

} // namespace


DeviceCalendar::DeviceCalendar(const platform::foundation::DeviceLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone, hence the release().
    calendar_.reset(icu::Calendar::createInstance(locale.icuTimeZone().release(), locale.icuLocale(), status));
    if (U_FAILURE(status) || !calendar_) {
        LUMITRA_WARNING("No calendar for locale %s (%s); using the Gregorian calendar in UTC", locale.localeId.c_str(),
                        u_errorName(status));
        // ICU functions return at once when handed a failed status, so it must be reset before the
        // second attempt.
        status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
    }
}

DeviceCalendar::~DeviceCalendar() = default;

// The reference is to day_ itself, which the next lookup may overwrite; callers take what they
// need from it at once.
const DeviceCalendar::Day& DeviceCalendar::dayOf(platform::foundation::Instant date)
{
    const std::int64_t at = platform::foundation::microsecondsSince1970(date);
    if (at >= day_.start && at < day_.end)
        return day_;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(date), status);
    char key[48];
    // The key is read before the time fields are cleared and the date is advanced. ICU counts
    // months from 0, hence the + 1.
    std::snprintf(key, sizeof key, "%02d/%02d/%04d", calendar_->get(UCAL_DATE, status),
                  calendar_->get(UCAL_MONTH, status) + 1, calendar_->get(UCAL_YEAR, status));
    calendar_->set(UCAL_HOUR_OF_DAY, 0);
    calendar_->set(UCAL_MINUTE, 0);
    calendar_->set(UCAL_SECOND, 0);
    calendar_->set(UCAL_MILLISECOND, 0);
    const UDate start = calendar_->getTime(status);
    // Adding a calendar day rather than 24 hours gives the right end for days of 23 or 25 hours.
    calendar_->add(UCAL_DATE, 1, status);
    const UDate next = calendar_->getTime(status);
    if (U_FAILURE(status)) {
        LUMITRA_WARNING("The calendar cannot place %s: %s", platform::foundation::describeInstant(date).c_str(), u_errorName(status));
        // A day one microsecond long: just this very instant can hit the cache again, and
        // startOfDay gives back the date itself.
        day_ = Day{at, at + 1, key};
        return day_;
    }
    day_ = Day{platform::foundation::microsecondsSince1970(fromUDate(start)), platform::foundation::microsecondsSince1970(fromUDate(next)), key};
    // A date that ICU places outside its own day (cannot happen with sane
    // zones) must not poison the cache.
    if (at < day_.start || at >= day_.end)
        day_.end = day_.start;
    return day_;
}

platform::foundation::Instant DeviceCalendar::startOfDay(platform::foundation::Instant date)
{
    const Day& day = dayOf(date);
    // A day that dayOf emptied has no usable start, so the date stands in for it.
    return day.end > day.start ? platform::foundation::instantFromMicroseconds(day.start) : date;
}

int DeviceCalendar::daysAgo(platform::foundation::Instant date, platform::foundation::Instant now)
{
    // For yesterday at 10:00 and now at 14:00 without a clock change, this is -(86400 + 50400) =
    // -136800, and -136800 / -86400 gives 1.
    const double seconds = static_cast<double>(platform::foundation::microsecondsSince1970(startOfDay(date)) - platform::foundation::microsecondsSince1970(now)) / 1e6;
    // Out-of-range values saturate instead of overflowing.
    const double truncated = std::trunc(seconds);
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined.
    const std::int32_t whole =
        truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
        : truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min())
            ? std::numeric_limits<std::int32_t>::min()
            : static_cast<std::int32_t>(truncated);
    return whole / -86400;
}

std::string DeviceCalendar::dayKey(platform::foundation::Instant date) { return dayOf(date).key; }

platform::foundation::Instant DeviceCalendar::addingDays(platform::foundation::Instant date, int days)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(date), status);
    calendar_->add(UCAL_DATE, days, status);
    const UDate moved = calendar_->getTime(status);
    // Without a calendar answer, days count as 24 hours each, so the time of day may shift over a
    // clock change.
    if (U_FAILURE(status))
        return date + std::chrono::seconds(static_cast<std::int64_t>(days) * 86400);
    return fromUDate(moved);
}

} // namespace lumitra::history
