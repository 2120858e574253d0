#include "history/ChartDateCaptions.h"

#include "platform/foundation/Log.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace lumitra::history {

ChartDateCaptions::ChartDateCaptions() : ChartDateCaptions(platform::foundation::DeviceLocale::current()) {}

ChartDateCaptions::ChartDateCaptions(const platform::foundation::DeviceLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    formatter_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"dd MMM"), locale.icuLocale(), status);
    if (U_FAILURE(status)) {
        LUMITRA_WARNING("No \"dd MMM\" date format for locale %s (%s)", locale.localeId.c_str(), u_errorName(status));
        formatter_.reset();
        return;
    }
    formatter_->adoptTimeZone(locale.icuTimeZone().release());
    withYear_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"dd MMM yyyy"), locale.icuLocale(), status);
    year_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"yyyy"), locale.icuLocale(), status);
    if (U_FAILURE(status)) {
        withYear_.reset();
        year_.reset();
        return;
    }
    withYear_->adoptTimeZone(locale.icuTimeZone().release());
    year_->adoptTimeZone(locale.icuTimeZone().release());
}

ChartDateCaptions::~ChartDateCaptions() = default;

std::string ChartDateCaptions::formatted(const icu::SimpleDateFormat* formatter, double seconds) const
{
    if (!formatter)
        return {};
    icu::UnicodeString caption;
    formatter->format(seconds * 1000.0, caption);
    std::string text;
    caption.toUTF8String(text);
    return text;
}

std::string ChartDateCaptions::caption(double seconds) const { return formatted(formatter_.get(), seconds); }

std::string ChartDateCaptions::captionWithOtherYear(double seconds, double nowSeconds) const
{
    if (!year_ || formatted(year_.get(), seconds) == formatted(year_.get(), nowSeconds))
        return caption(seconds);
    return formatted(withYear_.get(), seconds);
}

} // namespace lumitra::history
