/*
 * Converts between instants and ISO 8601 text with a UTC offset, both ways to the microsecond. The
 * formatter shifts the instant by its zone's offset and splits the result as if it were UTC. The
 * parser goes the other way: it checks a fixed layout by position, builds the local time and
 * subtracts the offset. Only the formatter needs a time zone, as the text to parse carries its own
 * offset.
 */
#include "exchange/IsoDateTime.h"

#include <unicode/timezone.h>

#include <cctype>
#include <cstdio>

namespace lumitra::exchange {
namespace {

using namespace std::chrono;

// `value` as `width` digits, zeros in front.
void appendDigits(std::string& text, int value, int width)
{
    // Filled from the last digit back, so a number too long for the width loses its front: 123 at
    // width 2 gives "23". The value must not be negative, and the width must fit the buffer.
    char digits[12];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    text.append(digits, static_cast<size_t>(width));
}

// Reads exactly count digits from position at; a sign, a blank or the end of the text makes it
// fail. The number in value is meaningful only on success.
bool digits(std::string_view text, size_t at, size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

// offsets_ works on the zone that zone_ owns, so zone_ has to be initialised first and live as
// long.
IsoDateTimeFormatter::IsoDateTimeFormatter(const platform::foundation::DeviceLocale& locale)
    : zone_(locale.icuTimeZone()), offsets_(zone_.get())
{
}
IsoDateTimeFormatter::~IsoDateTimeFormatter() = default;

std::string IsoDateTimeFormatter::format(platform::foundation::Instant instant) const
{
    // Whole seconds: the zones' offsets have no fractions worth keeping.
    const int offset = static_cast<int>(offsets_.offsetMilliseconds(instant) / 1000);
    // No longer a true instant: its calendar fields now read as the zone's local time.
    const auto local = instant + seconds(offset);
    // Rounds down before 1970 too, so the time of day taken from it is not negative.
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    std::string text;
    text.reserve(32);
    const int year = static_cast<int>(date.year());
    // appendDigits can neither write a minus sign nor widen a field, so years outside four digits
    // go through snprintf.
    if (year < 0 || year > 9999) {
        char wide[16];
        std::snprintf(wide, sizeof wide, "%04d", year);
        text += wide;
    } else {
        appendDigits(text, year, 4);
    }
    text += '-';
    appendDigits(text, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    text += '-';
    appendDigits(text, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    text += 'T';
    appendDigits(text, static_cast<int>(time.hours().count()), 2);
    text += ':';
    appendDigits(text, static_cast<int>(time.minutes().count()), 2);
    text += ':';
    appendDigits(text, static_cast<int>(time.seconds().count()), 2);
    // Drops trailing zeros while the width keeps the leading ones: 250000 becomes ".25" and 5000
    // becomes ".005". The test for zero also keeps the loop from running forever.
    if (auto micros = static_cast<int>(time.subseconds().count()); micros != 0) {
        int width = 6;
        while (micros % 10 == 0) {
            micros /= 10;
            --width;
        }
        text += '.';
        appendDigits(text, micros, width);
    }
    // The sign is written separately so the divisions work on a positive number: -12600 gives 3
    // hours and 210 % 60 = 30 minutes, "-03:30".
    const int magnitude = offset < 0 ? -offset : offset;
    text += offset < 0 ? '-' : '+';
    appendDigits(text, magnitude / 3600, 2);
    text += ':';
    appendDigits(text, magnitude / 60 % 60, 2);
    return text;
}

std::optional<platform::foundation::Instant> parseIsoDateTime(std::string_view text, std::string& problem)
{
    // Set in advance so that each plain refusal below carries it; success clears it.
    problem = "not a date and time with an offset (2024-03-20T15:30:00+01:00)";
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The order counts: the length test comes before the first direct index, so the separators up
    // to position 16 can be read without further checks.
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) ||
        text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
        return std::nullopt;
    // Building the date checks nothing; ok() then refuses days such as 30 February.
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // A leap second (:60) is allowed by the format; it is taken as the next second.
    if (!date.ok() || year < 1 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // The length of "2024-03-20T15:30:00", the part just checked.
    size_t at = 19;
    std::int64_t micros = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t start = at;
        // Worth of the first decimal in microseconds: ".25" adds 200000 and 50000. After six
        // digits the division leaves 0, so further ones add nothing.
        std::int64_t scale = 100000;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            micros += (text[at] - '0') * scale; // digits beyond the microsecond are dropped
            scale /= 10;
            ++at;
        }
        // A point needs at least one digit after it.
        if (at == start)
            return std::nullopt;
    }
    int offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offsetHours = 0, offsetMinutes = 0;
        // The first digits() call proves that two characters follow the sign, the next test that a
        // third exists before it is read.
        if (!digits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !digits(text, at + 4, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offset = (offsetHours * 3600 + offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
        // Sign, two digits, colon and two digits.
        at += 6;
    } else {
        return std::nullopt;
    }
    // Anything after the offset, even a blank, refuses the text.
    if (at != text.size())
        return std::nullopt;
    // The sum carries a second of 60 over: 23:59:60 becomes midnight of the next day, which is why
    // the year is tested again afterwards.
    const auto local = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + microseconds(micros);
    // A leap second at the very end of 9999 would be year 10000.
    if (year_month_day(floor<days>(local)).year() > std::chrono::year(9999)) {
        problem = "a date after the year 9999";
        return std::nullopt;
    }
    problem.clear();
    // Local time is ahead of UTC by the offset, so 15:30 at +01:00 is 14:30 UTC.
    return platform::foundation::Instant(local - seconds(offset));
}

} // namespace lumitra::exchange
