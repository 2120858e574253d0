#pragma once

#include "platform/foundation/TimeAndPlace.h"
#include "history/ChartPeriod.h"

#include <string>

namespace lumitra::cli {

// Draws the app's charts screen of the history in `defaults` for the period
// and label (-1: any) into the bytes of a PNG picture, without a display,
// dated as `at` says. False with the problem when it cannot be drawn. In
// the drawing module.
bool drawChartsPicture(history::UserDefaults& defaults, history::ChartPeriod period, int label,
                       const platform::foundation::TimeAndPlace& at, std::string& png, std::string& problem);

} // namespace lumitra::cli
