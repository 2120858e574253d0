#include "capture/FrameReduction.h"

#include <algorithm>

namespace lumitra {
namespace {

constexpr int kGridSize = 4;
constexpr int kSampleStep = 4;

// Element floor(n / 2) of the ascending order.
int upperMedian(std::vector<std::uint8_t>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Unlocks on every path out.
class PixelLock {
public:
    explicit PixelLock(PixelBuffer& frame) : frame_(frame), locked_(frame.lockBaseAddress()) {}
    ~PixelLock()
    {
        if (locked_)
            frame_.unlockBaseAddress();
    }
    bool locked() const { return locked_; }

private:
    PixelBuffer& frame_;
    bool locked_;
};

} // namespace

std::optional<FrameLevels> GridReduction::reduce(PixelBuffer& frame, std::span<const int> grids)
{
    PixelLock lock(frame);
    if (!lock.locked())
        return std::nullopt;
    const int width = frame.width();
    const int height = frame.height();
    if (width < kGridSize || height < kGridSize)
        return std::nullopt;
    const std::size_t stride = frame.bytesPerRow();
    const std::uint8_t* base = frame.baseAddress();
    if (base == nullptr)
        return std::nullopt;
    const int cellWidth = width / kGridSize;
    const int cellHeight = height / kGridSize;

    double sumRed = 0, sumGreen = 0, sumBlue = 0;
    int cells = 0;
    for (const int cell : grids) {
        if (cell < 1 || cell > kGridSize * kGridSize)
            continue;
        const int row = (cell - 1) / kGridSize;
        const int column = (cell - 1) % kGridSize;
        red_.clear();
        green_.clear();
        blue_.clear();
        for (int y = row * cellHeight; y < (row + 1) * cellHeight; y += kSampleStep) {
            const std::uint8_t* line = base + static_cast<std::size_t>(y) * stride;
            for (int x = column * cellWidth; x < (column + 1) * cellWidth; x += kSampleStep) {
                const std::uint8_t* pixel = line + static_cast<std::size_t>(x) * 4;
                blue_.push_back(pixel[0]);
                green_.push_back(pixel[1]);
                red_.push_back(pixel[2]);
            }
        }
        sumRed += upperMedian(red_);
        sumGreen += upperMedian(green_);
        sumBlue += upperMedian(blue_);
        ++cells;
    }
    if (cells == 0)
        return std::nullopt;
    const auto mean = [cells](double sum) { return static_cast<float>(sum / cells); };
    const float red = mean(sumRed);
    return FrameLevels{red, mean(sumGreen), mean(sumBlue), red};
}

std::optional<FrameLevels> wholeFrameReduction(PixelBuffer& frame)
{
    PixelLock lock(frame);
    if (!lock.locked())
        return std::nullopt;
    const int width = frame.width();
    const int height = frame.height();
    const std::size_t stride = frame.bytesPerRow();
    const std::uint8_t* base = frame.baseAddress();
    if (base == nullptr && width > 0 && height > 0)
        return std::nullopt;
    std::uint32_t sumBlue = 0, sumGreen = 0, sumRed = 0;
    const int pairs = width / 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pixel = base + static_cast<std::size_t>(y) * stride;
        for (int i = 0; i < pairs; ++i, pixel += 8) {
            sumBlue += static_cast<std::uint32_t>(pixel[0]) + pixel[4];
            sumGreen += static_cast<std::uint32_t>(pixel[1]) + pixel[5];
            sumRed += static_cast<std::uint32_t>(pixel[2]) + pixel[6];
        }
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
    const std::uint32_t red = pixels ? static_cast<std::uint32_t>(sumRed / pixels) : 0;
    const std::uint32_t green = pixels ? static_cast<std::uint32_t>(sumGreen / pixels) : 0;
    const std::uint32_t blue = pixels ? static_cast<std::uint32_t>(sumBlue / pixels) : 0;
    const auto luma = static_cast<std::uint32_t>(0.299 * red + 0.587 * green + 0.114 * blue);
    return FrameLevels{static_cast<float>(red), static_cast<float>(luma), static_cast<float>(blue),
                       static_cast<float>(luma)};
}

} // namespace lumitra
