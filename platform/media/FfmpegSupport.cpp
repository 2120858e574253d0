/*
 * Turns FFmpeg's error codes into text and passes its log lines, through a callback installed
 * once, to our own log.
 */
#include "platform/media/FfmpegSupport.h"

#include "platform/foundation/Log.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace lumitra::platform::media::ffmpeg {

std::string errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

namespace {
void forward(void* context, int level, const char* format, va_list args)
{
    // Larger levels mean more detail in FFmpeg. Checking first spares the formatting when debug
    // logging is off.
    if (level > AV_LOG_VERBOSE || !foundation::Log::enabled(foundation::LogLevel::Debug))
        return;
    char line[1024];
    // Set afresh for each call, so each piece of text gets its context prefix.
    int prefix = 1;
    av_log_format_line(context, level, format, args, line, sizeof line, &prefix);
    std::size_t length = std::strlen(line);
    // Drops the line breaks FFmpeg puts at the end; text made only of them is not logged.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    if (length > 0)
        foundation::Log::writeLine(foundation::LogLevel::Debug, std::string_view(line, length));
}
} // namespace

void routeLogToOurs()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(forward); });
}

} // namespace lumitra::platform::media::ffmpeg
