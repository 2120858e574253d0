/*
 * Measures how a fingertip is lit in a frame and names the first problem found. ofFrame() samples
 * the pixels into a LightReading, and problemOf() holds that against the limits in a fixed order.
 * LightCheckTally then adds up the verdicts of many frames.
 */
#include "capture/LightCheck.h"

#include <algorithm>

namespace lumitra::capture {

namespace {

// Every second pixel of every second row: enough for means, cheap at any size.
constexpr int kStep = 2;
constexpr int kCells = 4;

} // namespace

std::optional<LightVerdict> LightCheck::ofFrame(platform::media::PixelBuffer& frame)
{
    const int width = frame.width();
    const int height = frame.height();
    // The size is tested before locking, so a frame that is too small leaves no lock behind.
    if (width < kCells || height < kCells || !frame.lockBaseAddress())
        return std::nullopt;
    const std::uint8_t* base = frame.baseAddress();
    if (base == nullptr) {
        frame.unlockBaseAddress();
        return std::nullopt;
    }
    std::array<double, kCells * kCells> cellRed{};
    std::array<int, kCells * kCells> cellCount{};
    double red = 0, green = 0, blue = 0;
    int samples = 0, clipped = 0;
    for (int y = 0; y < height; y += kStep) {
        const std::uint8_t* row = base + static_cast<std::size_t>(y) * frame.bytesPerRow();
        // Scaling spreads the cells over the whole height without a remainder: with 10 rows, y =
        // 0, 2, 4, 6, 8 fall in cell rows 0, 0, 1, 2, 3.
        const int cellRow = y * kCells / height;
        for (int x = 0; x < width; x += kStep) {
            const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
            const int cell = cellRow * kCells + x * kCells / width;
            blue += pixel[0];
            green += pixel[1];
            red += pixel[2];
            cellRed[static_cast<std::size_t>(cell)] += pixel[2];
            ++cellCount[static_cast<std::size_t>(cell)];
            if (pixel[2] >= kClippedLevel)
                ++clipped;
            ++samples;
        }
    }
    frame.unlockBaseAddress();

    LightVerdict verdict;
    LightReading& reading = verdict.reading;
    reading.red = red / samples;
    reading.green = green / samples;
    reading.blue = blue / samples;
    reading.clippedShare = static_cast<double>(clipped) / samples;
    double dimmest = 255, brightest = 0;
    for (std::size_t i = 0; i < cellRed.size(); ++i) {
        // A tiny frame can leave cells without samples: at width 4 only x = 0 and 2 are read.
        // Their mean becomes 0 instead of a division by zero.
        const double mean = cellRed[i] / std::max(cellCount[i], 1);
        dimmest = std::min(dimmest, mean);
        brightest = std::max(brightest, mean);
    }
    reading.dimmestCellShare = brightest > 0 ? dimmest / brightest : 0;
    verdict.problem = problemOf(reading);
    return verdict;
}

std::optional<LightProblem> LightCheck::problemOf(const LightReading& reading)
{
    if (reading.red < kLeastRed)
        return LightProblem::Dark;
    // Red 100 with green 50 and blue 50 needs 0.55 * 200 = 110, so it counts as NotRed.
    if (reading.red < kLeastRedShare * (reading.red + reading.green + reading.blue))
        return LightProblem::NotRed;
    if (reading.dimmestCellShare < kLeastDimmestCellShare)
        return LightProblem::Uneven;
    if (reading.clippedShare > kMostClippedShare)
        return LightProblem::Clipped;
    return std::nullopt;
}

void LightCheckTally::add(const LightVerdict& verdict)
{
    ++frames_;
    // The enum value is the index, so a new LightProblem also needs a larger kLightProblemCount.
    if (verdict.problem)
        ++seen_[static_cast<std::size_t>(*verdict.problem)];
    else
        ++good_;
    latest_ = verdict;
}

std::optional<LightProblem> LightCheckTally::commonestProblem() const
{
    // On a tie the first maximum is taken, so Dark and Clipped seen 3 times each give Dark.
    const auto most = std::max_element(seen_.begin(), seen_.end());
    if (*most == 0)
        return std::nullopt;
    return static_cast<LightProblem>(most - seen_.begin());
}

} // namespace lumitra::capture
