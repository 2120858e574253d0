/*
 * Locates the sample recording in the resource directory and recognises it by file identity, not
 * by the spelling of its path.
 */
#include "platform/camera/BundledSample.h"

#include "platform/foundation/Resources.h"

#include <system_error>

namespace lumitra::platform::camera {

std::filesystem::path bundledSamplePath() { return foundation::Resources::directory() / "samples" / "fingertip-72bpm.mp4"; }

bool isBundledSample(const std::filesystem::path& file)
{
    // With an error code, a file that does not exist yields false instead of an exception.
    std::error_code error;
    return std::filesystem::equivalent(file, bundledSamplePath(), error);
}

} // namespace lumitra::platform::camera
