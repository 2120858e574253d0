#pragma once

#include "cli/OptionTable.h"

#include <string>

namespace lumitra::cli {

struct DrawModule;

// Called before anything runs, so that a measurement does not run for a plot
// that cannot be drawn: the drawing module, or the exit code after the
// command's message when `path` cannot take a picture (2) or the module
// cannot be opened (1).
const DrawModule* drawingModuleFor(const char* command, const std::string& path, Outcome& refused);

} // namespace lumitra::cli
