#include "history/ChartGranularity.h"
#include "platform/foundation/DecimalNumberFormatter.h"

#include <gtest/gtest.h>

namespace lumitra::history {
namespace {

constexpr double kDay = 86400;

TEST(ChartGranularityTest, SpanDividedByItsDaysButAtMostSix)
{
    struct Case {
        double span;
        double granularity;
    };
    for (const auto& [span, granularity] : {
             Case{10 * kDay, 10 * kDay / 6}, // 11 days, capped at 6
             Case{3 * kDay, 3 * kDay / 4},   // 4 days
             Case{5 * kDay, 5 * kDay / 6},   // exactly 6 days
             Case{kDay / 2, kDay / 2 / 1.5}, // half a day covers 1.5 "days"
             Case{0, 0},                     // every point on one instant
         })
        EXPECT_DOUBLE_EQ(chartGranularity(1.7e9, 1.7e9 + span), granularity) << span;

    // No point at all: min is now and max 0; the formula stands as it is.
    const double now = 1.7e9;
    // The span is -1.7e9 seconds, which makes the day count about -19675. That is under the cap of
    // 6, and the two minus signs cancel to roughly 86404 seconds.
    EXPECT_DOUBLE_EQ(chartGranularity(now, 0), -now / (-now / kDay + 1));
}

TEST(DecimalNumberFormatterTest, AtMostOneFractionDigitInTheUsersStyle)
{
    struct Case {
        const char* locale;
        double value;
        const char* text;
    };
    for (const auto& c : {Case{"en_US", 60, "60"}, Case{"en_US", 72.46, "72.5"}, Case{"en_US", 1234.5, "1,234.5"},
                          Case{"de_DE", 72.46, "72,5"}, Case{"en_US", -0.04, "-0"}}) {
        const platform::foundation::DecimalNumberFormatter formatter(1, platform::foundation::DeviceLocale{c.locale, "UTC"});
        EXPECT_EQ(formatter.format(c.value), c.text) << c.locale << " " << c.value;
    }
}

} // namespace
} // namespace lumitra::history
