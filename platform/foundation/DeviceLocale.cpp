#include "platform/foundation/DeviceLocale.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <mutex>

namespace lumitra::platform::foundation {
namespace {

struct OverrideState {
    std::mutex mutex;
    std::optional<DeviceLocale> locale;
};

OverrideState& state()
{
    static OverrideState instance;
    return instance;
}

} // namespace

DeviceLocale DeviceLocale::current()
{
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.locale)
            return *s.locale;
    }
    DeviceLocale host;
    host.localeId = icu::Locale::getDefault().getName();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    id.toUTF8String(host.timeZoneId);
    return host;
}

void DeviceLocale::setOverride(std::optional<DeviceLocale> locale)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.locale = std::move(locale);
}

icu::Locale DeviceLocale::icuLocale() const { return icu::Locale::createFromName(localeId.c_str()); }

std::unique_ptr<icu::TimeZone> DeviceLocale::icuTimeZone() const
{
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
}

} // namespace lumitra::platform::foundation
