#pragma once

#include "platform/foundation/Instant.h"

#include <optional>

namespace lumitra::platform::foundation {

// Where a run takes the time from: the system's clock, or one instant for
// good (tests check day boundaries and periods at a chosen moment). The
// run's context owns one and hands it to what asks the time.
class Clock {
public:
    // The system's clock.
    Clock() = default;
    static Clock fixedAt(Instant instant);

    Instant now() const;

private:
    std::optional<Instant> fixed_;
};

} // namespace lumitra::platform::foundation
