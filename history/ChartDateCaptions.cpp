#include "history/ChartDateCaptions.h"

#include "platform/foundation/ProlepticGregorian.h"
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
    platform::foundation::useProlepticGregorian(*formatter_);
}

ChartDateCaptions::~ChartDateCaptions() = default;

std::string ChartDateCaptions::caption(double seconds) const
{
    if (!formatter_)
        return {};
    icu::UnicodeString caption;
    formatter_->format(seconds * 1000.0, caption);
    std::string text;
    caption.toUTF8String(text);
    return text;
}

} // namespace lumitra::history
