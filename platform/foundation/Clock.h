#pragma once

#include "platform/foundation/Instant.h"

#include <optional>

namespace lumitra::platform::foundation {

// The current time as the application sees it. Tests fix it so that
// day boundaries and periods can be checked at a chosen moment.
class Clock {
public:
    static Instant now();
    // A fixed instant that now() returns from then on; nullopt: the system clock.
    static void setFixed(std::optional<Instant> instant);
};

} // namespace lumitra::platform::foundation
