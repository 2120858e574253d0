/*
 * Supplies the function that opens a video recording: each call makes a new RecordingCaptureDevice
 * for the given file.
 */
#include "cli/VideoOpener.h"

#include "platform/camera/RecordingCaptureDevice.h"

namespace lumitra::cli {

VideoOpener videoOpener()
{
    return [](const std::filesystem::path& file) { return std::make_shared<RecordingCaptureDevice>(file); };
}

} // namespace lumitra::cli
