/*
 * Checks that describeInstant turns microseconds since 1970 into UTC text with whole seconds, for
 * negative values and for five-digit years too.
 */
#include "platform/foundation/Instant.h"

#include <gtest/gtest.h>

namespace lumitra::platform::foundation {
namespace {

TEST(InstantTest, DescriptionsAreUtcToTheSecondForEveryYear)
{
    struct Case {
        std::int64_t microseconds;
        const char* text;
    };
    // Integer division in C++ truncates towards zero, so -1 / 1000000 would give second 0 and
    // print 1970; the expected text needs rounding down to second -1.
    for (const auto& c : {
             Case{0, "1970-01-01 00:00:00 +0000"},
             Case{1710889512345678, "2024-03-19 23:05:12 +0000"}, // the fraction is dropped, not rounded
             Case{-1, "1969-12-31 23:59:59 +0000"},                 // before 1970 rounds down too
             Case{-62135596800000000, "0001-01-01 00:00:00 +0000"},
             Case{253402300799000000, "9999-12-31 23:59:59 +0000"},
             Case{253402300800000000, "10000-01-01 00:00:00 +0000"},
         }) {
        SCOPED_TRACE(c.microseconds);
        EXPECT_EQ(describeInstant(instantFromMicroseconds(c.microseconds)), c.text);
    }
}

} // namespace
} // namespace lumitra::platform::foundation
