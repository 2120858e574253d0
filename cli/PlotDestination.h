#pragma once

#include "cli/OptionTable.h"

#include <optional>
#include <string>

namespace lumitra::cli {

struct DrawModule;

// Called before anything runs, so that a measurement does not run for a plot
// that cannot be drawn. Without `plot`, `draw` is null and nothing is opened;
// with one, `draw` is the drawing module, or the exit code comes back after
// the command's message when `plot` cannot take a picture (2) or the module
// cannot be opened (1).
Outcome openDrawingFor(const char* command, const std::optional<std::string>& plot, const DrawModule*& draw);

} // namespace lumitra::cli
