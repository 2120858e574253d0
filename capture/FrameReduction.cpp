/*
 * Reduces a frame of four-byte pixels, blue first, then green and red, to one FrameLevels.
 * GridReduction takes medians over sampled cells and averages them, while wholeFrameReduction()
 * takes integer means over the full picture. Both read the bytes only while a PixelLock is held.
 * GridReduction reuses its three histograms for each cell, so one object must not reduce two
 * frames at the same time.
 */
#include "capture/FrameReduction.h"

#include <algorithm>
#include <array>

namespace lumitra::capture {
namespace {

constexpr int kGridSize = 4;
constexpr int kSampleStep = 4;

// The byte at index floor(count / 2) of the ascending order of the counted
// bytes: the upper middle one for an even count.
int upperMedian(const std::array<std::uint16_t, 256>& histogram, int count)
{
    // For 4 counted bytes wanted is 2, and the loop stops where the running total first reaches 3,
    // which is the third smallest byte.
    const int wanted = count / 2;
    int seen = 0;
    for (int value = 0; value < 256; ++value) {
        seen += histogram[static_cast<std::size_t>(value)];
        if (seen > wanted)
            return value;
    }
    // Reached when the histogram is empty, since seen then never exceeds wanted.
    return 255;
}

// Unlocks on every path out.
class PixelLock {
public:
    explicit PixelLock(platform::media::PixelBuffer& frame) : frame_(frame), locked_(frame.lockBaseAddress()) {}
    ~PixelLock()
    {
        // A lock that failed is not released, which keeps lock and unlock calls paired.
        if (locked_)
            frame_.unlockBaseAddress();
    }
    bool locked() const { return locked_; }

private:
    platform::media::PixelBuffer& frame_;
    bool locked_;
};

} // namespace

std::optional<FrameLevels> GridReduction::reduce(platform::media::PixelBuffer& frame, std::span<const int> grids)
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
    // The division drops remainders: a width of 375 gives cells of 93, so the last 3 columns
    // belong to no cell.
    const int cellWidth = width / kGridSize;
    const int cellHeight = height / kGridSize;
    // Rounds up because the first pixel of a cell is always sampled: a cell 10 wide is read at
    // offsets 0, 4 and 8, and (10 + 3) / 4 is 3.
    const long long samplesPerCell = static_cast<long long>((cellWidth + kSampleStep - 1) / kSampleStep) *
                                     ((cellHeight + kSampleStep - 1) / kSampleStep);
    // A cell of one even colour puts every sample in a single 16-bit bin, so a larger count could
    // wrap around and spoil the median.
    if (samplesPerCell > 65535)
        return std::nullopt;

    double sumRed = 0, sumGreen = 0, sumBlue = 0;
    int cells = 0;
    for (const int cell : grids) {
        if (cell < 1 || cell > kGridSize * kGridSize)
            continue;
        // Cell 7 gives row 6 / 4 = 1 and column 6 % 4 = 2.
        const int row = (cell - 1) / kGridSize;
        const int column = (cell - 1) % kGridSize;
        // Bytes take 256 values: counting them finds the median without sorting.
        red_.fill(0);
        green_.fill(0);
        blue_.fill(0);
        int count = 0;
        for (int y = row * cellHeight; y < (row + 1) * cellHeight; y += kSampleStep) {
            const std::uint8_t* line = base + static_cast<std::size_t>(y) * stride;
            for (int x = column * cellWidth; x < (column + 1) * cellWidth; x += kSampleStep) {
                const std::uint8_t* pixel = line + static_cast<std::size_t>(x) * 4;
                ++blue_[pixel[0]];
                ++green_[pixel[1]];
                ++red_[pixel[2]];
                ++count;
            }
        }
        sumRed += upperMedian(red_, count);
        sumGreen += upperMedian(green_, count);
        sumBlue += upperMedian(blue_, count);
        ++cells;
    }
    if (cells == 0)
        return std::nullopt;
    // Divides by the cells actually used, so skipped numbers do not pull the mean down.
    const auto mean = [cells](double sum) { return static_cast<float>(sum / cells); };
    const float red = mean(sumRed);
    return FrameLevels{red, mean(sumGreen), mean(sumBlue), red};
}

std::optional<FrameLevels> wholeFrameReduction(platform::media::PixelBuffer& frame)
{
    PixelLock lock(frame);
    if (!lock.locked())
        return std::nullopt;
    const int width = frame.width();
    const int height = frame.height();
    const std::size_t stride = frame.bytesPerRow();
    const std::uint8_t* base = frame.baseAddress();
    // A null base is accepted for a frame without pixels, which ends in zero levels rather than
    // none.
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
    // Works on the already truncated means: red 200, green 100 and blue 50 give 59.8 + 58.7 + 5.7
    // = 124.2, stored as 124.
    const auto luma = static_cast<std::uint32_t>(0.299 * red + 0.587 * green + 0.114 * blue);
    return FrameLevels{static_cast<float>(red), static_cast<float>(luma), static_cast<float>(blue),
                       static_cast<float>(luma)};
}

} // namespace lumitra::capture
