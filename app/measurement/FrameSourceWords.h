#pragma once

#include "capture/FrameSource.h"

#include <string>

namespace lumitra::app {

// What stands in for the machine's camera, for the status line; empty when
// a camera of the machine films.
std::string standInWords(const capture::FrameSource& source);

// Why the camera or recording the user chose is not used and what measures
// instead, for a message at launch; empty when the choice is used.
std::string refusalWords(const capture::FrameSource& source);

} // namespace lumitra::app
