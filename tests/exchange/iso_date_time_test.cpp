/*
 * Checks the text form of instants in both directions: the formatter writes local time with its
 * offset, and parseIsoDateTime turns such a text back into the same instant. The first table sends
 * each instant out and back, so writer and reader must agree. Later tests compare a reused
 * formatter with new ones and pin down which texts the reader takes or refuses, with the message
 * it gives.
 */
#include "exchange/IsoDateTime.h"
#include "testing/LocalTime.h"

#include <gtest/gtest.h>

namespace lumitra::exchange {
namespace {

using testing::localInstant;

TEST(IsoDateTimeTest, WritesTheWallClockOfTheZoneWithItsOffset)
{
    const struct {
        const char* name;
        const char* zone;
        // Fractions must survive on both sides of 1970: 250000 microseconds print as .25, and
        // -1500000 lies 1.5 seconds before the epoch, so it prints as second 58.5 of the day
        // before, not as a negative fraction.
        platform::foundation::Instant instant;
        const char* expected;
    } cases[] = {
        {"winter in Berlin", "Europe/Berlin", localInstant("Europe/Berlin", 2024, 1, 15, 8, 5, 9),
         "2024-01-15T08:05:09+01:00"},
        {"summer in Berlin", "Europe/Berlin", localInstant("Europe/Berlin", 2024, 7, 1, 23, 59, 59),
         "2024-07-01T23:59:59+02:00"},
        {"west of Greenwich, half hours", "America/St_Johns", localInstant("America/St_Johns", 2024, 2, 29, 0, 0),
         "2024-02-29T00:00:00-03:30"},
        {"UTC", "UTC", platform::foundation::instantFromMicroseconds(0), "1970-01-01T00:00:00+00:00"},
        {"microseconds, trailing zeros dropped", "UTC", platform::foundation::instantFromMicroseconds(1710945000250000),
         "2024-03-20T14:30:00.25+00:00"},
        {"every microsecond digit", "UTC", platform::foundation::instantFromMicroseconds(1710945000000001),
         "2024-03-20T14:30:00.000001+00:00"},
        {"before 1970", "UTC", platform::foundation::instantFromMicroseconds(-1500000), "1969-12-31T23:59:58.5+00:00"},
        {"the first day of year 1, proleptic Gregorian", "UTC",
         platform::foundation::Instant(std::chrono::sys_days(std::chrono::year(1) / 1 / 1).time_since_epoch()),
         "0001-01-01T00:00:00+00:00"},
        {"the last second of 9999", "UTC",
         platform::foundation::Instant(std::chrono::sys_days(std::chrono::year(9999) / 12 / 31).time_since_epoch() +
                                       std::chrono::seconds(86399)),
         "9999-12-31T23:59:59+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = IsoDateTimeFormatter(platform::foundation::DeviceLocale{"en_US", c.zone}).format(c.instant);
        EXPECT_EQ(text, c.expected);
        std::string problem;
        EXPECT_EQ(parseIsoDateTime(text, problem), c.instant) << problem;
    }
}

// One formatter over many instants (an export) keeps each offset's stretch:
// in and out of clock changes, back and forth, and before zones had whole
// minutes, every text is the one a fresh formatter writes.
TEST(IsoDateTimeTest, OneFormatterOverManyInstantsWritesWhatAFreshOneWrites)
{
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(zone);
        const platform::foundation::DeviceLocale locale{"en_US", zone};
        const IsoDateTimeFormatter dates(locale);
        std::vector<platform::foundation::Instant> instants;
        // Even steps fall in October and odd ones in March, so neighbouring instants lie months
        // apart and a remembered offset has to be checked at every call. The offsets grow to 199 *
        // 29 = 5771 minutes, about four days, which takes the October half past 27 October 01:00
        // UTC, when Berlin goes back to +01:00.
        for (int step = 0; step < 400; ++step)
            instants.push_back(localInstant("UTC", 2024, step % 2 ? 3 : 10, 25, 0, 0) + std::chrono::minutes(29 * (step / 2)));
        for (int year = 1850; year <= 2200; year += 25)
            instants.push_back(localInstant("UTC", year, 1, 1, 0, 0) + std::chrono::microseconds(1));
        for (const auto instant : instants)
            ASSERT_EQ(dates.format(instant), IsoDateTimeFormatter(locale).format(instant))
                << platform::foundation::describeInstant(instant);
    }
}

TEST(IsoDateTimeTest, ReadsOffsetsAndFractions)
{
    const platform::foundation::Instant noon = platform::foundation::instantFromMicroseconds(1710936000000000); // 2024-03-20 12:00:00 UTC
    const struct {
        // The offset is subtracted from the written time: 13:00 at +01:00 and 07:30 at -04:30 are
        // both 12:00 UTC. Digits beyond the microsecond are cut, so .1234569 gives 123456 and not
        // 123457.
        const char* text;
        platform::foundation::Instant expected;
    } cases[] = {
        {"2024-03-20T12:00:00Z", noon},
        {"2024-03-20T13:00:00+01:00", noon},
        {"2024-03-20T07:30:00-04:30", noon},
        {"2024-03-20T12:00:00.5Z", noon + std::chrono::milliseconds(500)},
        {"2024-03-20T12:00:00.1234569Z", noon + std::chrono::microseconds(123456)},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(parseIsoDateTime(c.text, problem), c.expected) << c.text << ": " << problem;
    }
}

TEST(IsoDateTimeTest, RefusesWhatIsNoInstant)
{
    for (const char* text : {"", "2024-03-20", "2024-03-20T12:00", "2024-03-20T12:00:00", "2024-03-20 12:00:00Z",
                             "2024-02-30T12:00:00Z", "2024-03-20T24:00:00Z", "2024-03-20T12:00:00+1:00",
                             "2024-03-20T12:00:00.Z", "2024-03-20T12:00:00Zjunk", "20240320T120000Z",
                             "0000-12-31T12:00:00Z", "99999-01-01T00:00:00Z"}) {
        // A new string for each text, so that a message left by an earlier refusal cannot satisfy
        // the check.
        std::string problem;
        EXPECT_FALSE(parseIsoDateTime(text, problem)) << text;
        EXPECT_NE(problem.find("not a date and time with an offset"), std::string::npos) << text;
    }
}

// Years 1 to 9999 in the zone of the file: a leap second at the very end
// of 9999 would be year 10000, which no export could write back.
TEST(IsoDateTimeTest, ALeapSecondIntoYear10000IsRefused)
{
    std::string problem;
    // Second 60 carries over into 10000-01-01T00:00:00 at the written offset and is refused for
    // the year. One second less is accepted although it is already year 10000 in UTC, because the
    // year is counted at the offset in the text.
    EXPECT_FALSE(parseIsoDateTime("9999-12-31T23:59:60-23:59", problem));
    EXPECT_NE(problem.find("after the year 9999"), std::string::npos) << problem;
    EXPECT_TRUE(parseIsoDateTime("9999-12-31T23:59:59-23:59", problem)) << problem;
}

} // namespace
} // namespace lumitra::exchange
