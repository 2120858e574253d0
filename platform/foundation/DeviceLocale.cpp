/*
 * Takes the host's locale and time zone from ICU as id strings, and builds ICU objects from such
 * ids on request.
 */
#include "platform/foundation/DeviceLocale.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace lumitra::platform::foundation {

DeviceLocale DeviceLocale::ofThisMachine()
{
    DeviceLocale host;
    host.localeId = icu::Locale::getDefault().getName();
    // Looks at the host's own setting, not at ICU's default zone, which a program can replace. The
    // caller owns the returned zone, hence the unique_ptr.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    id.toUTF8String(host.timeZoneId);
    return host;
}

icu::Locale DeviceLocale::icuLocale() const { return icu::Locale::createFromName(localeId.c_str()); }

std::unique_ptr<icu::TimeZone> DeviceLocale::icuTimeZone() const
{
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
}

} // namespace lumitra::platform::foundation
