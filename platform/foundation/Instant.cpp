/*
 * Converts seconds to microsecond instants and writes instants as UTC text of a fixed layout.
 */
#include "platform/foundation/Instant.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace lumitra::platform::foundation {

Instant instantFromSeconds(double seconds)
{
    // Halves round away from zero; the product must fit in 64 bits.
    return instantFromMicroseconds(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

std::string describeInstant(Instant instant)
{
    // Floor matters before 1970: half a second before the epoch becomes -1 and prints as
    // 1969-12-31 23:59:59, where truncation would give 1970-01-01 00:00:00.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const std::time_t time = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm parts{};
    gmtime_r(&time, &parts);
    const int year = parts.tm_year + 1900;
    if (year >= 0 && year <= 9999) {
        // By hand: listing a long history formats one of these per record.
        std::string text = "0000-00-00 00:00:00 +0000";
        const auto put = [&](std::size_t at, int value, int digits) {
            // Fills the digits from the right: put(5, 7, 2) writes '7' at index 6, then '0' at
            // index 5.
            for (int i = digits - 1; i >= 0; --i, value /= 10)
                text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        put(0, year, 4);
        put(5, parts.tm_mon + 1, 2);
        put(8, parts.tm_mday, 2);
        put(11, parts.tm_hour, 2);
        put(14, parts.tm_min, 2);
        put(17, parts.tm_sec, 2);
        return text;
    }
    // Years outside 0 to 9999 do not fit the template's four places; here the text grows with the
    // year.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", year, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace lumitra::platform::foundation
