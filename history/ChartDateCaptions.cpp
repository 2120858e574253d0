/*
 * Turns chart times in seconds since 1970 into day captions in the device's language and time
 * zone, adding the year when the ends of a given range fall in different years. The constructors
 * open a formatter that caption() then uses; if ICU cannot make one, captions are empty.
 */
#include "history/ChartDateCaptions.h"

#include "platform/foundation/ProlepticGregorian.h"
#include "platform/foundation/Log.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace lumitra::history {

ChartDateCaptions::ChartDateCaptions(const platform::foundation::DeviceLocale& locale) { open(locale, u"dd MMM"); }

ChartDateCaptions::ChartDateCaptions(const platform::foundation::DeviceLocale& locale, double from, double to)
{
    // A year-only formatter is opened first just to compare the ends: 30 December 2023 and 2
    // January 2024 differ in it, so the final pattern has the year.
    open(locale, u"yyyy");
    withYears_ = formatter_ && caption(from) != caption(to);
    open(locale, withYears_ ? u"dd MMM yyyy" : u"dd MMM");
}

void ChartDateCaptions::open(const platform::foundation::DeviceLocale& locale, const char16_t* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    formatter_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern), locale.icuLocale(), status);
    if (U_FAILURE(status)) {
        std::string text;
        icu::UnicodeString(pattern).toUTF8String(text);
        LUMITRA_WARNING("No \"%s\" date format for locale %s (%s)", text.c_str(), locale.localeId.c_str(), u_errorName(status));
        formatter_.reset();
        return;
    }
    formatter_->adoptTimeZone(locale.icuTimeZone().release());
    platform::foundation::useProlepticGregorian(*formatter_);
}

ChartDateCaptions::~ChartDateCaptions() = default;

std::string ChartDateCaptions::caption(double seconds) const
{
    if (!formatter_)
        return {};
    icu::UnicodeString caption;
    // ICU counts in milliseconds.
    formatter_->format(seconds * 1000.0, caption);
    std::string text;
    caption.toUTF8String(text);
    return text;
}

} // namespace lumitra::history
