#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumitra::platform::media {

// A frame's pixels: 32 bits a pixel, bytes blue, green, red, alpha; rows
// bytesPerRow() apart. The bytes may be read only between a successful
// lockBaseAddress() and unlockBaseAddress().
class PixelBuffer {
public:
    virtual ~PixelBuffer() = default;
    virtual bool lockBaseAddress() = 0;
    virtual void unlockBaseAddress() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::size_t bytesPerRow() const = 0;
    virtual const std::uint8_t* baseAddress() const = 0;
};

// Pixels held in memory; always lockable.
class BgraImage final : public PixelBuffer {
public:
    BgraImage() = default;
    BgraImage(int width, int height, std::size_t bytesPerRow = 0);

    bool lockBaseAddress() override { return true; }
    void unlockBaseAddress() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    std::size_t bytesPerRow() const override { return bytesPerRow_; }
    const std::uint8_t* baseAddress() const override { return bytes_.data(); }

    std::uint8_t* mutableBytes() { return bytes_.data(); }
    std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
    void setPixel(int x, int y, std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha = 255);
    void fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha = 255);

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t bytesPerRow_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace lumitra::platform::media
