#pragma once

#include "platform/foundation/Instant.h"

#include <unicode/uversion.h>

#include <cstdint>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace lumitra::platform::foundation {

// A zone's offset from UTC at an instant. The stretch between the zone's two
// transitions around it is kept, so that a pass over many instants (an
// export, a list) asks the zone about once a season instead of per instant.
class ZoneOffsets {
public:
    // Null: UTC. The zone must outlive this.
    explicit ZoneOffsets(const icu::TimeZone* zone) : zone_(zone) {}

    // The offset in milliseconds, at the instant's whole millisecond.
    std::int64_t offsetMilliseconds(Instant instant);

private:
    const icu::TimeZone* zone_;
    std::int64_t from_ = 1; // the kept stretch, [from_, until_) in ms since 1970
    std::int64_t until_ = 0;
    std::int64_t offset_ = 0;
};

// Milliseconds since 1970, rounded down (also before 1970).
std::int64_t wholeMilliseconds(Instant instant);

} // namespace lumitra::platform::foundation
