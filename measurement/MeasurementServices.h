#pragma once

#include "capture/MeasurementCamera.h"

#include <functional>

namespace lumitra::measurement {

// Running work later on the main queue.
using RunAfter = std::function<void(double delaySeconds, std::function<void()> work)>;

} // namespace lumitra::measurement
