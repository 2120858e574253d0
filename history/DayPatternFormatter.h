#pragma once

#include "platform/foundation/Instant.h"
#include "platform/foundation/ZoneOffsets.h"

#include <unicode/uversion.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
class TimeZone;
U_NAMESPACE_END

namespace lumitra::history {

// The text ICU's format gives an instant, without asking ICU for each one:
// the pattern is split once into its date part, formatted by ICU once per
// calendar day and kept, and its time of day, whose fields (hours, minutes,
// seconds, the day half) are looked up in tables ICU filled at the start.
// Only patterns whose date fields all come before the time fields, and whose
// time fields are of those kinds, can be split; of() gives none for others,
// and none when its own texts differ from ICU's on a set of test instants.
class DayPatternFormatter {
public:
    static std::unique_ptr<DayPatternFormatter> of(const icu::SimpleDateFormat& format);
    ~DayPatternFormatter();

    std::string format(platform::foundation::Instant instant);

private:
    // A piece of the time of day: literal text, or one field's texts by the
    // hour (0 to 23), minute or second it shows.
    struct Piece {
        enum class Unit { Text, Hour, Minute, Second } unit = Unit::Text;
        std::string text;
        std::vector<std::string> texts;
    };

    DayPatternFormatter() = default;

    std::unique_ptr<icu::SimpleDateFormat> day_; // the date part alone
    std::unique_ptr<icu::TimeZone> zone_;
    platform::foundation::ZoneOffsets offsets_{nullptr};
    std::vector<Piece> time_;
    std::int64_t cachedDay_ = INT64_MIN; // local days since 1970 of `cachedText_`
    std::string cachedText_;
};

} // namespace lumitra::history
