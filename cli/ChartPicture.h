#pragma once

#include "history/ChartPeriod.h"

#include <string>

namespace lumitra {
class UserDefaults;
}

namespace lumitra::cli {

// Draws the app's charts screen for the period and label (-1: any) into a
// PNG picture, without a display. False with the problem when it cannot
// (no Qt in this build, or the file cannot be written).
bool drawChartsPicture(UserDefaults& defaults, const std::string& path, ChartPeriod period, int label,
                       std::string& problem);

} // namespace lumitra::cli
