#pragma once

#include "platform/media/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumitra::capture {

// The four numbers a frame is reduced to.
struct FrameLevels {
    float red = 0;
    float green = 0;
    float blue = 0;
    float pulse = 0;
};

// The grid reduction: the frame is cut into 4 x 4 cells (cell n in row
// (n - 1) / 4, column (n - 1) % 4, counted from the first pixel); in each
// listed cell every fourth pixel of every fourth row, from the cell's
// top-left corner, is sampled; each cell gives the median of its red, green
// and blue bytes (the upper middle one for an even count); the levels are
// the means of the cells' medians, and the pulse is the red level. A cell
// listed twice counts twice.
//
// Cell numbers outside 1..16 are ignored. None when no listed cell is valid,
// the frame is smaller than 4 x 4 pixels, or its pixels cannot be locked.
// Frames allocate nothing. Cells of more than 65535 samples (frames beyond
// about 4000 x 4000 pixels) are refused.
class GridReduction {
public:
    std::optional<FrameLevels> reduce(platform::media::PixelBuffer& frame, std::span<const int> grids);

private:
    std::array<std::uint16_t, 256> red_{}, green_{}, blue_{};
};

// The whole-frame reduction: 32-bit sums of every pixel's blue, green and
// red bytes (each row read two pixels at a time, so 2 * (w / 2) pixels a
// row), integer means over w * h pixels, and the luma
// Y = trunc(0.299 R + 0.587 G + 0.114 B). The levels are (R, Y, B) and the
// pulse is Y. None when the pixels cannot be locked.
std::optional<FrameLevels> wholeFrameReduction(platform::media::PixelBuffer& frame);

} // namespace lumitra::capture
