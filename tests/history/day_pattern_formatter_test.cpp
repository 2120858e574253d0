#include "history/DayPatternFormatter.h"
#include "history/DeviceDateFormatter.h"
#include "platform/foundation/ProlepticGregorian.h"
#include "testing/LocalTime.h"

#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace lumitra::history {
namespace {

using platform::foundation::Instant;

// ICU's own text of the instant, as the formatter gave it before.
std::string icuText(icu::DateFormat& format, Instant instant)
{
    icu::UnicodeString text;
    format.format(static_cast<UDate>(platform::foundation::microsecondsSince1970(instant)) / 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::unique_ptr<icu::DateFormat> icuFormat(const platform::foundation::DeviceLocale& locale, const char* pattern)
{
    std::unique_ptr<icu::DateFormat> format;
    UErrorCode status = U_ZERO_ERROR;
    if (pattern)
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), locale.icuLocale(), status);
    else
        format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                            locale.icuLocale()));
    format->adoptTimeZone(locale.icuTimeZone().release());
    platform::foundation::useProlepticGregorian(*format);
    return format;
}

// Many instants through one formatter, as a list or an export formats them:
// every text is ICU's, byte for byte, across clock changes both ways, days
// and years, in locales with other digits, calendars and day halves.
TEST(DayPatternFormatterTest, ManyInstantsGiveIcusTextsByteForByte)
{
    const struct {
        platform::foundation::DeviceLocale locale;
        const char* pattern; // none: the list's medium date, short time
    } cases[] = {
        {{"en_US", "America/New_York"}, nullptr},
        {{"de_DE", "Europe/Berlin"}, nullptr},
        {{"de_DE", "Europe/Berlin"}, "yyyy-MM-dd HH:mm:ss"},
        {{"ar_EG", "Africa/Cairo"}, nullptr},
        {{"fa_IR", "Asia/Tehran"}, nullptr},
        {{"th_TH@calendar=buddhist", "Asia/Bangkok"}, nullptr},
        {{"ja_JP", "Asia/Tokyo"}, "yyyy'年'M'月'd'日' H'時'mm'分'"},
        {{"en_AU", "Australia/Lord_Howe"}, "d MMM y, h:mm:ss a"},
        {{"hi_IN", "Asia/Kolkata"}, "yyyy-MM-dd"},
        {{"en_US", "Etc/Unknown"}, "kk:mm KK:mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.localeId + " " + c.locale.timeZoneId + " " + (c.pattern ? c.pattern : "medium"));
        const auto icu = icuFormat(c.locale, c.pattern);
        EXPECT_NE(DayPatternFormatter::of(dynamic_cast<const icu::SimpleDateFormat&>(*icu)), nullptr) << "it is split";
        const auto ours = c.pattern ? DeviceDateFormatter::withPattern(c.pattern, c.locale)
                                    : DeviceDateFormatter::mediumDateShortTime(c.locale);
        std::vector<Instant> instants;
        // Every 17 minutes and some seconds across the spring and autumn
        // changes of the northern and southern zones, then over the years.
        for (const int month : {3, 4, 10, 11})
            for (int step = 0; step < 700; ++step)
                instants.push_back(testing::localInstant("UTC", 2024, month, 1, 0, 0) + std::chrono::seconds(step * 1031 * 7) +
                                   std::chrono::microseconds(step % 3 == 0 ? 999999 : 0));
        for (int year = 1890; year <= 2110; year += 7)
            instants.push_back(testing::localInstant("UTC", year, 7, 1, 23, 59, 59));
        instants.push_back(platform::foundation::instantFromMicroseconds(-1));
        for (const Instant instant : instants)
            ASSERT_EQ(ours.format(instant), icuText(*icu, instant)) << platform::foundation::describeInstant(instant);
    }
}

// A pattern whose time is not all hours, minutes, seconds and day halves
// after its date is not split; ICU formats it as before.
TEST(DayPatternFormatterTest, PatternsItCannotSplitAreLeftToIcu)
{
    const platform::foundation::DeviceLocale berlin{"en_US", "Europe/Berlin"};
    for (const char* pattern : {"HH:mm, d MMM y", "HH:mm:ss.SSS", "HH:mm zzz", "h:mm B", "yyyy-MM-dd HH:mm xxx"}) {
        SCOPED_TRACE(pattern);
        const auto format = icuFormat(berlin, pattern);
        EXPECT_EQ(DayPatternFormatter::of(dynamic_cast<const icu::SimpleDateFormat&>(*format)), nullptr);
        const auto ours = DeviceDateFormatter::withPattern(pattern, berlin);
        for (int i = 0; i < 100; ++i) {
            const Instant instant = testing::localInstant("UTC", 2024, 3, 31, 0, 0) + std::chrono::minutes(7 * i);
            ASSERT_EQ(ours.format(instant), icuText(*format, instant));
        }
    }
}

} // namespace
} // namespace lumitra::history
