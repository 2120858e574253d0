/*
 * Computes a SHA-1 digest by gathering input in a 64-byte block and folding each full block into
 * five state words. add() may be called repeatedly before finish(), which pads in that same block
 * and changes the state, so it can be called only once.
 */
#include "exchange/Sha1.h"

#include <algorithm>
#include <cstring>

namespace lumitra::exchange {
namespace {
// bits must lie between 1 and 31, as a shift by 32 is undefined; the calls here use 1, 5 and 30.
std::uint32_t rotateLeft(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }
} // namespace

void Sha1::compress(const std::uint8_t* block)
{
    // The message schedule in a ring of 16 words, each round's function
    // without a branch: exports hash every observation's name.
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 | static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    // Round i needs the words 3, 8, 14 and 16 rounds back, found modulo 16 at i + 13, i + 8, i + 2
    // and i. Round 16 reads slots 13, 8, 2 and 0 and overwrites slot 0, so the rounds must run in
    // order, with one call each.
    const auto schedule = [&w](int i) {
        w[i & 15] = rotateLeft(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
        return w[i & 15];
    };
    const auto round = [&](std::uint32_t f, std::uint32_t k, std::uint32_t word) {
        const std::uint32_t next = rotateLeft(a, 5) + f + e + k + word;
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = next;
    };
    for (int i = 0; i < 16; ++i)
        round((b & c) | (~b & d), 0x5A827999, w[i]);
    for (int i = 16; i < 20; ++i)
        round((b & c) | (~b & d), 0x5A827999, schedule(i));
    for (int i = 20; i < 40; ++i)
        round(b ^ c ^ d, 0x6ED9EBA1, schedule(i));
    for (int i = 40; i < 60; ++i)
        round((b & c) | (b & d) | (c & d), 0x8F1BBCDC, schedule(i));
    for (int i = 60; i < 80; ++i)
        round(b ^ c ^ d, 0xCA62C1D6, schedule(i));
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1::add(const std::uint8_t* bytes, size_t count)
{
    length_ += count;
    while (count > 0) {
        const size_t taken = std::min(count, sizeof block_ - filled_);
        std::memcpy(block_ + filled_, bytes, taken);
        filled_ += taken;
        bytes += taken;
        count -= taken;
        // Compressing at once keeps filled_ below 64 between calls, which leaves finish() room for
        // the 0x80 byte.
        if (filled_ == sizeof block_) {
            compress(block_);
            filled_ = 0;
        }
    }
}

Sha1::Digest Sha1::finish()
{
    const std::uint64_t bitLength = length_ * 8;
    block_[filled_++] = 0x80;
    // The length takes the last eight bytes: after 55 message bytes filled_ is 56 and all fits,
    // after 56 it is 57 and one more block is needed.
    if (filled_ > 56) {
        std::memset(block_ + filled_, 0, sizeof block_ - filled_);
        compress(block_);
        filled_ = 0;
    }
    std::memset(block_ + filled_, 0, 56 - filled_);
    for (int i = 0; i < 8; ++i)
        block_[56 + i] = static_cast<std::uint8_t>(bitLength >> (56 - 8 * i));
    compress(block_);
    Digest digest{};
    for (int i = 0; i < 20; ++i)
        digest[static_cast<size_t>(i)] = static_cast<std::uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

} // namespace lumitra::exchange
