#pragma once

#include "cli/OptionTable.h"
#include "history/ChartPeriod.h"

namespace lumitra::cli {

// `--period week|month|3months|all` into `period`; another word is bad usage
// of `command`.
std::function<Outcome(const std::string&)> keepPeriod(history::ChartPeriod& period, const char* command);

} // namespace lumitra::cli
