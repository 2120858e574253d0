#pragma once

#include "evaluation/RecordingEvaluator.h"

namespace lumitra::cli {

// How `evaluate` replays a video recording here: with FFmpeg in the programs
// that link it. The quick program has none; it hands a command that finds a
// video to the next program.
VideoOpener videoOpener();

} // namespace lumitra::cli
