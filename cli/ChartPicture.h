#pragma once

#include "history/ChartPeriod.h"

#include <string>

namespace lumitra::cli {

// Draws the app's charts screen of the history in `defaults` for the period
// and label (-1: any) into a PNG picture, without a display. False with the problem when the file
// cannot be written. In the drawing module.
bool drawChartsPicture(history::UserDefaults& defaults, const std::string& path, history::ChartPeriod period, int label,
                       std::string& problem);

} // namespace lumitra::cli
