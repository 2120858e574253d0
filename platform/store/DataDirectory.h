#pragma once

#include <filesystem>
#include <optional>

namespace lumitra {

// The one folder holding the user's data: an explicit choice (--data-dir),
// else LUMITRA_DATA_DIR, else $XDG_DATA_HOME/lumitra, else
// ~/.local/share/lumitra.
class DataDirectory {
public:
    static void setOverride(std::optional<std::filesystem::path> directory);
    static std::filesystem::path path();
    // The folder, created with its parents when missing; throws
    // std::filesystem::filesystem_error when it cannot be made.
    static std::filesystem::path ensure();
};

} // namespace lumitra
