#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumitra::exchange {

// SHA-1 over a message given in pieces, so that a digest of a long text
// (every identifier of an export) needs none of it held.
class Sha1 {
public:
    using Digest = std::array<std::uint8_t, 20>;

    void add(const std::uint8_t* bytes, size_t count);
    void add(std::string_view text) { add(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }
    // The digest of everything added; the object is spent after it.
    Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::uint32_t state_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint8_t block_[64] = {};
    size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

} // namespace lumitra::exchange
