// A program without FFmpeg replays no video: that is the next program's work.
#include "cli/VideoOpener.h"

namespace lumitra::cli {

VideoOpener videoOpener() { return {}; }

} // namespace lumitra::cli
