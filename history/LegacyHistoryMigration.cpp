#include "history/LegacyHistoryMigration.h"

#include "history/HistoryStore.h"
#include "history/MeasurementRecordCodec.h"
#include "history/UserDefaults.h"
#include "platform/foundation/Log.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace lumitra::history {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a legacy entry becomes, or why it cannot.
struct LegacyEntry {
    std::optional<platform::store::StoreValue> record;
    std::string problem;
};

LegacyEntry readEntry(const platform::store::StoreValue& entry, const LegacyDateParser& parser)
{
    LegacyEntry result;
    const platform::store::StoreValue::List* positions = entry.list();
    if (!positions || positions->size() < 3) {
        result.problem = positions ? "it has fewer than three positions" : "it is not a list";
        return result;
    }
    const std::string* dateText = (*positions)[0].text();
    if (!dateText) {
        result.problem = "its date is not a text";
        return result;
    }
    const auto date = parser.parse(*dateText);
    if (!date) {
        result.problem = "its date \"" + *dateText + "\" does not parse in locale " + parser.localeId();
        return result;
    }
    const auto numberAt = [&](size_t index) {
        const std::string* text = (*positions)[index].text();
        return text ? leadingNumber(*text) : 0.0;
    };
    // The legacy flags go over as they are, whatever their number: nothing of an entry is lost.
    platform::store::StoreValue::List labels = MeasurementRecordCodec::storedLabels();
    if (positions->size() > 3 && (*positions)[3].list())
        labels = *(*positions)[3].list();
    platform::store::StoreValue::Dictionary record;
    record.emplace(MeasurementRecordCodec::kDate, *date);
    record.emplace(MeasurementRecordCodec::kHeartrate, numberAt(1));
    record.emplace(MeasurementRecordCodec::kLabels, std::move(labels));
    record.emplace(MeasurementRecordCodec::kSpo2, numberAt(2));
    result.record = platform::store::StoreValue(std::move(record));
    return result;
}

} // namespace

double leadingNumber(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    size_t end = start;
    bool negative = false;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        negative = text[end] == '-';
        ++end;
    }
    const size_t digits = end;
    // A number starts with a digit, or a point and a digit; "inf", "nan" and hex are text.
    const bool number = (digits < text.size() && isDigit(text[digits])) ||
                        (digits + 1 < text.size() && text[digits] == '.' && isDigit(text[digits + 1]));
    if (!number)
        return 0.0;
    double value = 0.0;
    const auto parsed = std::from_chars(text.data() + digits, text.data() + text.size(), value);
    if (parsed.ec == std::errc::result_out_of_range)
        value = HUGE_VAL;
    return negative ? -value : value;
}

LegacyDateParser::LegacyDateParser(const platform::foundation::DeviceLocale& locale) : localeId_(locale.localeId)
{
    format_.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                          locale.icuLocale()));
    // Parsing stays lenient: newer locale data writes a narrow no-break
    // space before "PM" where the phone wrote a plain one, and a strict
    // parse would refuse either.
    if (format_) {
        format_->adoptTimeZone(locale.icuTimeZone().release());
    } else {
        LUMITRA_WARNING("No date format for locale %s; legacy dates cannot be read", locale.localeId.c_str());
    }
}

LegacyDateParser::~LegacyDateParser() = default;

std::optional<platform::foundation::Instant> LegacyDateParser::parse(std::string_view text) const
{
    if (!format_)
        return std::nullopt;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    const UDate milliseconds = format_->parse(unicode, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0)
        return std::nullopt;
    for (int32_t i = position.getIndex(); i < unicode.length(); ++i) {
        if (!u_isWhitespace(unicode.char32At(i)))
            return std::nullopt;
    }
    // A year far beyond any phone's history would not fit the microsecond count.
    constexpr double kLimitMilliseconds = 1e15;
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > kLimitMilliseconds)
        return std::nullopt;
    return platform::foundation::instantFromMicroseconds(static_cast<std::int64_t>(std::llround(milliseconds * 1000.0)));
}

void migrateLegacyHistory(UserDefaults& defaults, const platform::foundation::DeviceLocale& locale)
{
    if (!defaults.arrayForKey(HistoryKey::kLegacyHistory)) {
        // A legacy entry that holds no list has nothing to migrate.
        if (defaults.hasValueForKey(HistoryKey::kLegacyHistory))
            defaults.removeObjectForKey(HistoryKey::kLegacyHistory);
        return;
    }
    const LegacyDateParser parser(locale);
    // Read again inside the write: a second process starting at the same
    // time then finds the legacy list gone and migrates nothing twice.
    defaults.writeTogether([&](platform::store::KeyValueStore::Batch& batch) {
        const auto stored = batch.value(HistoryKey::kLegacyHistory);
        if (!stored || !stored->list())
            return;
        const platform::store::StoreValue::List& legacy = *stored->list();
        // The legacy list holds the newest entry first.
        for (size_t i = legacy.size(); i-- > 0;) {
            LegacyEntry entry = readEntry(legacy[i], parser);
            if (entry.record) {
                batch.append(HistoryKey::kValues, *entry.record);
            } else {
                LUMITRA_WARNING("Legacy history entry %zu skipped: %s", i, entry.problem.c_str());
                batch.append(HistoryKey::kUnmigratedLegacyHistory, legacy[i]);
            }
        }
        batch.remove(HistoryKey::kLegacyHistory);
    });
}

} // namespace lumitra::history
