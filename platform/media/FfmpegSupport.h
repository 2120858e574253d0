#pragma once

#include <string>

namespace lumitra::platform::media::ffmpeg {

// FFmpeg's message for an error code.
std::string errorText(int code);

// Sends FFmpeg's own log lines to our log at debug level (once per process),
// so that decoders and encoders do not write to standard error.
void routeLogToOurs();

} // namespace lumitra::platform::media::ffmpeg
