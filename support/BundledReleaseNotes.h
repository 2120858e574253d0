#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumitra::support {

// The notes of this version that come with the application
// (release-notes.txt among the resources), for when the store's cannot be
// fetched; none when the file is missing or empty.
std::optional<std::string> bundledReleaseNotes(const std::filesystem::path& resources);

} // namespace lumitra::support
