#pragma once

#include <unicode/uversion.h>

#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"

#include <cstdint>
#include <memory>
#include <string>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace lumitra::history {

// Calendar-day arithmetic in the user's calendar and time zone. Creating
// one costs more than using it, so a pass over many records makes one.
class DeviceCalendar {
public:
    explicit DeviceCalendar(const platform::foundation::DeviceLocale& locale);
    ~DeviceCalendar();
    DeviceCalendar(const DeviceCalendar&) = delete;
    DeviceCalendar& operator=(const DeviceCalendar&) = delete;

    // The first instant of the date's calendar day (00:00, or the first
    // valid time when a clock change skips midnight).
    platform::foundation::Instant startOfDay(platform::foundation::Instant date);
    // Whole days from the start of the date's day to `now`: the seconds from
    // now to that start, truncated to a signed 32-bit number, divided by
    // -86400 and truncated. Today and tomorrow give 0, yesterday 1, two days
    // ahead -1.
    int daysAgo(platform::foundation::Instant date, platform::foundation::Instant now);
    // "dd/MM/yyyy" of the date: its calendar day, so that the same day and
    // month of two years are two days.
    std::string dayKey(platform::foundation::Instant date);
    // The same time of day `days` calendar days later (earlier when
    // negative), whatever clock changes lie between.
    platform::foundation::Instant addingDays(platform::foundation::Instant date, int days);

private:
    // The calendar day last looked up: consecutive dates mostly share a day,
    // and a pass over thousands of records then asks ICU once per day.
    struct Day {
        std::int64_t start = 1;
        std::int64_t end = 0; // empty until the first lookup
        std::string key;
    };
    const Day& dayOf(platform::foundation::Instant date);

    std::unique_ptr<icu::Calendar> calendar_;
    Day day_;
};

} // namespace lumitra::history
