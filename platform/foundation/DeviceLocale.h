#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <optional>
#include <string>

U_NAMESPACE_BEGIN
class Locale;
class TimeZone;
U_NAMESPACE_END

namespace lumitra::platform::foundation {

// The user's locale (which also names the calendar, e.g. "th_TH@calendar=buddhist")
// and time zone. A run's context holds the one in force (see TimeAndPlace):
// this machine's unless the run chose another.
struct DeviceLocale {
    std::string localeId;   // ICU locale id, e.g. "en_US"
    std::string timeZoneId; // Olson id, e.g. "Europe/Berlin"

    // ICU's view of the environment: LANG/LC_*, TZ and the host's zone.
    static DeviceLocale ofThisMachine();

    icu::Locale icuLocale() const;
    // An unknown id gives ICU's "Etc/Unknown" zone, which behaves as UTC.
    std::unique_ptr<icu::TimeZone> icuTimeZone() const;
};

} // namespace lumitra::platform::foundation
