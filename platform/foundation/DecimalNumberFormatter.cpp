/*
 * Formats numbers through an ICU format that the constructor builds once for the locale. If ICU
 * has none to give, format_ stays empty and format() falls back to printf.
 */
#include "platform/foundation/DecimalNumberFormatter.h"

#include "platform/foundation/Log.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cstdio>

namespace lumitra::platform::foundation {

DecimalNumberFormatter::DecimalNumberFormatter(int maximumFractionDigits, const DeviceLocale& locale)
    : maximumFractionDigits_(maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    format_.reset(icu::NumberFormat::createInstance(locale.icuLocale(), UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !format_) {
        LUMITRA_WARNING("No decimal number format for locale %s (%s)", locale.localeId.c_str(), u_errorName(status));
        format_.reset();
        return;
    }
    // With no minimum, trailing zeros are left out.
    format_->setMinimumFractionDigits(0);
    format_->setMaximumFractionDigits(maximumFractionDigits);
}

// Defined here because deleting the format needs the full icu::NumberFormat, which the header only
// declares.
DecimalNumberFormatter::~DecimalNumberFormatter() = default;

std::string DecimalNumberFormatter::format(double value) const
{
    // The fallback does not group and keeps trailing zeros: with one fraction digit, 72 gives
    // "72.0".
    if (!format_) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", maximumFractionDigits_, value);
        return text;
    }
    icu::UnicodeString text;
    format_->format(value, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace lumitra::platform::foundation
