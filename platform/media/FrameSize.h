#pragma once

namespace lumitra::platform::media {

// The size of one video frame, from a camera or a file.
struct FrameSize {
    int width = 0;
    int height = 0;
};

} // namespace lumitra::platform::media
