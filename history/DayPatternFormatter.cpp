/*
 * Formats instants by joining a date text kept per local day with time texts looked up in tables.
 * of() cuts the format's pattern into tokens, makes a date formatter from those before the first
 * time field and a list of pieces from the rest, then compares its own output with ICU's before
 * handing the formatter out. format() shifts the instant to local time, renews the kept date text
 * when the day changes and appends the pieces. That cache makes format() a changing call, so one
 * formatter must not be shared between threads unguarded.
 */
#include "history/DayPatternFormatter.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <string_view>

namespace lumitra::history {
namespace {

using platform::foundation::Instant;

constexpr std::int64_t kDayMs = 86400000;

// Division in C++ truncates towards zero, which would put the last day before 1970 into day 0. For
// -1 and 86400000 the quotient is 0, 0 > -1 holds, and the result is -1. The divisor must be
// positive.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// One run of a pattern: a field (a letter repeated) or literal text.
struct Token {
    char16_t letter = 0; // 0: literal
    int count = 0;
    icu::UnicodeString text;
};

std::vector<Token> tokens(const icu::UnicodeString& pattern)
{
    std::vector<Token> result;
    // Neighbouring literals grow into one token, so the two characters of ", " become a single
    // piece.
    const auto literal = [&](const icu::UnicodeString& text) {
        if (result.empty() || result.back().letter != 0)
            result.push_back({});
        result.back().text += text;
    };
    const int32_t length = pattern.length();
    for (int32_t i = 0; i < length;) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            // Two quotes in a row stand for one quote character, outside quoted text as well as
            // inside it.
            if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
                literal(icu::UnicodeString(u'\''));
                i += 2;
                continue;
            }
            icu::UnicodeString quoted;
            ++i;
            while (i < length) {
                if (pattern.charAt(i) == u'\'') {
                    if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
                        quoted += u'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                quoted += pattern.charAt(i++);
            }
            // With an unclosed quote this steps past the end, which the outer loop's i < length
            // also accepts.
            ++i; // the closing quote
            literal(quoted);
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            int count = 0;
            while (i < length && pattern.charAt(i) == c) {
                ++count;
                ++i;
            }
            result.push_back({c, count, {}});
        } else {
            literal(icu::UnicodeString(c));
            ++i;
        }
    }
    return result;
}

bool isTimeLetter(char16_t letter) { return std::u16string_view(u"HkhKamsSAbBzZvVOXxj").find(letter) != std::u16string_view::npos; }

std::string utf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace

DayPatternFormatter::~DayPatternFormatter() = default;

std::unique_ptr<DayPatternFormatter> DayPatternFormatter::of(const icu::SimpleDateFormat& format)
{
    icu::UnicodeString pattern;
    format.toPattern(pattern);
    const std::vector<Token> all = tokens(pattern);
    // Stays at all.size() when the pattern has no time field; the whole pattern is then the date
    // part and time_ stays empty.
    size_t firstTime = all.size();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].letter != 0 && isTimeLetter(all[i].letter)) {
            firstTime = i;
            break;
        }
    std::unique_ptr<DayPatternFormatter> formatter(new DayPatternFormatter);
    // The date part, as a pattern of its own: literals quoted.
    icu::UnicodeString dayPattern;
    // Literals ahead of the first time field belong to the date part: "dd MMM, HH:mm" splits into
    // the date pattern "dd MMM', '" and the pieces HH, ":" and mm.
    for (size_t i = 0; i < firstTime; ++i) {
        if (all[i].letter != 0) {
            for (int k = 0; k < all[i].count; ++k)
                dayPattern += all[i].letter;
            continue;
        }
        icu::UnicodeString quoted = all[i].text;
        // Inside quotes a quote must be doubled, or it would end the literal early.
        quoted.findAndReplace(u"'", u"''");
        dayPattern += u'\'';
        dayPattern += quoted;
        dayPattern += u'\'';
    }
    // The tables of each time field, from ICU itself in UTC.
    std::unique_ptr<icu::SimpleDateFormat> field(format.clone());
    // In UTC, value * step milliseconds after 1970 began shows exactly that hour, minute or
    // second.
    field->adoptTimeZone(icu::TimeZone::createTimeZone(u"UTC"));
    for (size_t i = firstTime; i < all.size(); ++i) {
        Piece piece;
        const Token& token = all[i];
        if (token.letter == 0) {
            piece.text = utf8(token.text);
            formatter->time_.push_back(std::move(piece));
            continue;
        }
        std::int64_t step = 0;
        int values = 0;
        switch (token.letter) {
        // These fields all depend on the hour alone, so each gets 24 texts by the hour from 0 to
        // 23. Entry 13 is formatted from 46800000 ms and reads "1" for h and the afternoon text
        // for a.
        case u'H': case u'k': case u'h': case u'K': case u'a':
            piece.unit = Piece::Unit::Hour;
            step = 3600000;
            values = 24;
            break;
        case u'm':
            piece.unit = Piece::Unit::Minute;
            step = 60000;
            values = 60;
            break;
        case u's':
            piece.unit = Piece::Unit::Second;
            step = 1000;
            values = 60;
            break;
        default: return nullptr; // a date after the time, fractions, a zone, day periods
        }
        field->applyPattern(icu::UnicodeString(token.count, token.letter, token.count));
        for (int value = 0; value < values; ++value) {
            icu::UnicodeString text;
            field->format(static_cast<UDate>(value * step), text);
            piece.texts.push_back(utf8(text));
        }
        formatter->time_.push_back(std::move(piece));
    }
    // Cloned from the given format and not from field, which now runs in UTC: the date part must
    // keep the format's own zone.
    formatter->day_.reset(format.clone());
    formatter->day_->applyPattern(dayPattern);
    formatter->zone_.reset(format.getTimeZone().clone());
    // The offsets get a bare pointer while zone_ keeps ownership; declared before offsets_, it is
    // destroyed after it.
    formatter->offsets_ = platform::foundation::ZoneOffsets(formatter->zone_.get());

    // The same texts as ICU's over a spread of instants (both halves of days,
    // both sides of clock changes, long ago and far ahead), or none.
    for (std::int64_t seconds = -2208988800; seconds < 4102444800; seconds += 63113851) {
        // The outer step is 730 days and 41851 seconds, so each round starts at another time of
        // day. Its 101 rounds with five instants each make up to 505 comparisons.
        for (const std::int64_t within : {0LL, 3599LL, 43199LL, 43200LL, 86399LL}) {
            const Instant instant = platform::foundation::instantFromSeconds(static_cast<double>(seconds + within));
            icu::UnicodeString text;
            format.format(static_cast<UDate>(platform::foundation::wholeMilliseconds(instant)), text);
            if (utf8(text) != formatter->format(instant))
                return nullptr;
        }
    }
    return formatter;
}

std::string DayPatternFormatter::format(Instant instant)
{
    const std::int64_t at = platform::foundation::wholeMilliseconds(instant);
    // With an offset of two hours, 82800000 ms (23:00 UTC) becomes 90000000: day 1, second 3600,
    // thus 01:00 on the next day.
    const std::int64_t local = at + offsets_.offsetMilliseconds(instant);
    const std::int64_t day = floorDivide(local, kDayMs);
    // cachedDay_ starts at INT64_MIN, a day no real instant falls on, so the first call fills the
    // cache.
    if (day != cachedDay_) {
        icu::UnicodeString text;
        // Takes the unshifted instant, because day_ applies the zone itself; passing local would
        // add the offset twice.
        day_->format(static_cast<UDate>(at), text);
        cachedText_ = utf8(text);
        cachedDay_ = day;
    }
    std::string result = cachedText_;
    // Since day was rounded down, this lies between 0 and 86399 before 1970 too, which keeps the
    // table indexes below in range.
    const std::int64_t secondOfDay = (local - day * kDayMs) / 1000;
    for (const Piece& piece : time_) {
        switch (piece.unit) {
        case Piece::Unit::Text: result += piece.text; break;
        case Piece::Unit::Hour: result += piece.texts[static_cast<size_t>(secondOfDay / 3600)]; break;
        case Piece::Unit::Minute: result += piece.texts[static_cast<size_t>(secondOfDay / 60 % 60)]; break;
        case Piece::Unit::Second: result += piece.texts[static_cast<size_t>(secondOfDay % 60)]; break;
        }
    }
    return result;
}

} // namespace lumitra::history
