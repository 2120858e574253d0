#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumitra::platform::foundation {

// The whole contents of a file; none, with `error` naming the file and the
// problem, when it is missing, not a regular file or unreadable.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error);

} // namespace lumitra::platform::foundation
