#pragma once

#include <filesystem>

namespace lumitra::platform::camera {

// The fingertip recording that ships with Lumitra, to show how a
// measurement goes where there is no camera. Its values are nobody's, so
// a measurement of it is never stored.
std::filesystem::path bundledSamplePath();
// True when `file` is the bundled sample, under whatever name it is given.
bool isBundledSample(const std::filesystem::path& file);

} // namespace lumitra::platform::camera
