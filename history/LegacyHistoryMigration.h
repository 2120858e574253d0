#pragma once

#include <unicode/uversion.h>

#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"
#include "platform/store/StoreValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace lumitra::history {

class UserDefaults;

namespace HistoryKey {
// Legacy entries that could not be migrated are kept here rather than lost
// when "history" is removed.
inline constexpr std::string_view kUnmigratedLegacyHistory = "history_unmigrated";
} // namespace HistoryKey

// The decimal number at the start of a text, after leading white space, as
// the legacy texts "72 bpm" and "97%" hold it; 0 when the text does not
// start with a number ("--").
double leadingNumber(std::string_view text);

// Reads the date texts of legacy entries: the medium date style with the
// short time style, in the user's locale, calendar and time zone.
class LegacyDateParser {
public:
    explicit LegacyDateParser(const platform::foundation::DeviceLocale& locale);
    ~LegacyDateParser();
    LegacyDateParser(const LegacyDateParser&) = delete;
    LegacyDateParser& operator=(const LegacyDateParser&) = delete;

    // nullopt unless the whole text (trailing blanks aside) is such a date.
    std::optional<platform::foundation::Instant> parse(std::string_view text) const;
    const std::string& localeId() const { return localeId_; }

private:
    std::unique_ptr<icu::DateFormat> format_;
    std::string localeId_;
};

// Appends the entries of the legacy list "history", oldest first, to
// "values" as records. An entry that cannot be read (fewer than three
// positions, a date that does not parse) is skipped with a log line and
// kept under "history_unmigrated". The records are appended and "history"
// removed in one write, so a crash part-way cannot migrate anything twice.
// A "history" that holds no list is removed. The dates are read in `locale`.
void migrateLegacyHistory(UserDefaults& defaults, const platform::foundation::DeviceLocale& locale);
} // namespace lumitra::history
