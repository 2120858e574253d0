#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumitra::exchange {

// Writes the file whole or not at all: into a companion file first, then
// renamed over `file`, so a failed write never leaves half an export behind.
// False with `error` naming the file and the problem.
bool writeExportFile(const std::filesystem::path& file, std::string_view contents, std::string& error);

} // namespace lumitra::exchange
