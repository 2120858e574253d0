#pragma once

#include "platform/camera/CaptureTypes.h"

#include <optional>
#include <vector>

namespace lumitra::platform::camera {

// One format a live camera offers.
struct CaptureFormatOption {
    int width = 0;
    int height = 0;
    float minFrameRate = 0;
    float maxFrameRate = 0;
};

// The format that serves the low preset best: the smallest one covering
// `target` that reaches 15 frames a second, else the smallest covering one,
// else the largest. None for an empty list.
std::optional<std::size_t> chooseCaptureFormat(const std::vector<CaptureFormatOption>& options, media::FrameSize target);

} // namespace lumitra::platform::camera
