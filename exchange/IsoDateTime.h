#pragma once

#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Instant.h"
#include "platform/foundation/ZoneOffsets.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra::exchange {

// "2024-03-20T15:30:00+01:00": an instant as the wall clock of the zone
// showed it, with the zone's offset at that instant; microseconds follow the
// seconds when there are any (".250", trailing zeros dropped). The text
// names the same instant in any zone it is read in. The zone is looked up
// once for all the instants formatted, its offset once a stretch between
// clock changes; one thread at a time.
class IsoDateTimeFormatter {
public:
    explicit IsoDateTimeFormatter(const platform::foundation::DeviceLocale& locale);
    ~IsoDateTimeFormatter();
    IsoDateTimeFormatter(const IsoDateTimeFormatter&) = delete;
    IsoDateTimeFormatter& operator=(const IsoDateTimeFormatter&) = delete;

    std::string format(platform::foundation::Instant instant) const;

private:
    std::unique_ptr<icu::TimeZone> zone_;
    mutable platform::foundation::ZoneOffsets offsets_;
};

// Reads an ISO 8601 date and time with seconds and an offset ("Z" or
// "+hh:mm"), fractions of a second to the microsecond; nullopt with
// `problem` set for anything else, a date without a time or without an
// offset included.
std::optional<platform::foundation::Instant> parseIsoDateTime(std::string_view text, std::string& problem);

} // namespace lumitra::exchange
