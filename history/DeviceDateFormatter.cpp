/*
 * Formats instants through an ICU date format built from a pattern or from the locale's styles.
 * Both factories give the format its zone and calendar before wrapping it. format() starts out
 * asking ICU for each text and, at the 64th, tries to move over to a DayPatternFormatter made from
 * the same format.
 */
#include "history/DeviceDateFormatter.h"

#include "history/DayPatternFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProlepticGregorian.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace lumitra::history {

DeviceDateFormatter::DeviceDateFormatter(std::unique_ptr<icu::DateFormat> format) : format_(std::move(format)) {}
DeviceDateFormatter::DeviceDateFormatter(DeviceDateFormatter&&) noexcept = default;
DeviceDateFormatter& DeviceDateFormatter::operator=(DeviceDateFormatter&&) noexcept = default;
// Defined here, where the ICU and DayPatternFormatter types are complete, as destroying the
// unique_ptr members requires.
DeviceDateFormatter::~DeviceDateFormatter() = default;

DeviceDateFormatter DeviceDateFormatter::withPattern(const std::string& pattern, const platform::foundation::DeviceLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), locale.icuLocale(),
                                                          status);
    if (U_FAILURE(status)) {
        LUMITRA_WARNING("No \"%s\" date format for locale %s (%s)", pattern.c_str(), locale.localeId.c_str(),
                        u_errorName(status));
        // A formatter without a format is valid: format() then falls back to describeInstant.
        return DeviceDateFormatter(nullptr);
    }
    // The format takes ownership of the zone.
    format->adoptTimeZone(locale.icuTimeZone().release());
    // Must precede any formatting, since DayPatternFormatter later clones the format with its
    // settings.
    platform::foundation::useProlepticGregorian(*format);
    return DeviceDateFormatter(std::move(format));
}

DeviceDateFormatter DeviceDateFormatter::mediumDateShortTime(const platform::foundation::DeviceLocale& locale)
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale.icuLocale()));
    if (format) {
        format->adoptTimeZone(locale.icuTimeZone().release());
        platform::foundation::useProlepticGregorian(*format);
    } else
        LUMITRA_WARNING("No medium date style for locale %s", locale.localeId.c_str());
    return DeviceDateFormatter(std::move(format));
}

std::string DeviceDateFormatter::format(platform::foundation::Instant instant) const
{
    if (!format_)
        return platform::foundation::describeInstant(instant);
    if (days_)
        return days_->format(instant);
    // Checking the split pattern against ICU costs a few hundred formats.
    constexpr size_t kFormatsBeforeSplitting = 64;
    // Equality makes this a single attempt: if the pattern cannot be split, the count moves past
    // 64 and ICU keeps formatting each instant. A format that is not a SimpleDateFormat has no
    // pattern to split.
    if (++formatted_ == kFormatsBeforeSplitting)
        if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format_.get()))
            if ((days_ = DayPatternFormatter::of(*simple)))
                return days_->format(instant);
    icu::UnicodeString text;
    format_->format(static_cast<UDate>(platform::foundation::microsecondsSince1970(instant)) / 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace lumitra::history
