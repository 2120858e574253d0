#pragma once

#include <filesystem>

namespace lumitra::platform::store {

// Where the user's data is kept when the run chose no folder of its own
// (--data-dir, held by the run's AppContext): LUMITRA_DATA_DIR, else
// $XDG_DATA_HOME/lumitra, else ~/.local/share/lumitra.
class DataDirectory {
public:
    static std::filesystem::path defaultPath();
};

} // namespace lumitra::platform::store
