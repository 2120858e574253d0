#pragma once

#include <cstdint>

namespace lumitra {

// The size of one video frame, from a camera or a file.
struct FrameSize {
    int width = 0;
    int height = 0;
};

// Four-character pixel format codes; only 32-bit BGRA is produced.
constexpr std::uint32_t fourCharacterCode(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}
constexpr std::uint32_t kPixelFormatBGRA = fourCharacterCode('B', 'G', 'R', 'A');

} // namespace lumitra
