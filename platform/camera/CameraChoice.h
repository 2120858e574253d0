#pragma once

#include <filesystem>
#include <optional>

namespace lumitra::platform::camera {

// Which back camera a run measures with: a recording the user chose, else
// the machine's cameras, else the bundled sample recording, which plays in
// real time as if a finger lay on the lens.
struct CameraChoice {
    std::optional<std::filesystem::path> recording; // --video FILE
    bool externalLight = false;                      // a lamp lights the finger: webcams without a torch
};

} // namespace lumitra::platform::camera
