#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceLocale.h"

namespace lumitra::platform::foundation {

// When it is and where the user is, as one run sees them: its clock, and
// the locale and time zone dates are told in. The run's context holds them
// (see lifecycle::AppContext::timeAndPlace); whatever dates a record or
// counts days is handed them.
struct TimeAndPlace {
    Clock clock;
    DeviceLocale locale = DeviceLocale::ofThisMachine();

    Instant now() const { return clock.now(); }
};

} // namespace lumitra::platform::foundation
