#include "capture/FrameReduction.h"
#include "testing/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumitra::capture {
namespace {

using testing::uniformImage;

void expectLevels(const std::optional<FrameLevels>& levels, float red, float green, float blue, float pulse)
{
    ASSERT_TRUE(levels.has_value());
    EXPECT_FLOAT_EQ(levels->red, red);
    EXPECT_FLOAT_EQ(levels->green, green);
    EXPECT_FLOAT_EQ(levels->blue, blue);
    EXPECT_FLOAT_EQ(levels->pulse, pulse);
}

// Fills cell n (1..16) of a frame cut into 4 x 4 cells.
void fillCell(platform::media::BgraImage& image, int cell, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    const int cw = image.width() / 4, ch = image.height() / 4;
    const int row = (cell - 1) / 4, column = (cell - 1) % 4;
    for (int y = row * ch; y < (row + 1) * ch; ++y)
        for (int x = column * cw; x < (column + 1) * cw; ++x)
            image.setPixel(x, y, blue, green, red);
}

class UnlockablePixels final : public platform::media::PixelBuffer {
public:
    bool lockBaseAddress() override { return false; }
    void unlockBaseAddress() override { ADD_FAILURE() << "unlocked without a lock"; }
    int width() const override { return 192; }
    int height() const override { return 144; }
    std::size_t bytesPerRow() const override { return 768; }
    const std::uint8_t* baseAddress() const override { return nullptr; }
};

TEST(FrameReduction, UniformFrameGivesItsColourThroughBothReductions)
{
    // Blue 10, green 20, red 200; Y = trunc(0.299*200 + 0.587*20 + 0.114*10) = 72.
    const std::vector<std::vector<int>> gridLists = {
        {6, 7, 10, 11}, {1}, {16}, {1, 16}, {4, 4, 13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{192, 144}, {640, 480}, {4, 4}, {37, 23}}) {
        auto frame = uniformImage(width, height, 10, 20, 200);
        GridReduction grid;
        for (const auto& grids : gridLists) {
            SCOPED_TRACE(::testing::Message() << width << "x" << height << ", " << grids.size() << " cells");
            expectLevels(grid.reduce(*frame, grids), 200, 20, 10, 200);
        }
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        // An odd width leaves each row's last pixel out of the sums, but the
        // means still divide by w * h.
        if (width % 2 == 0)
            expectLevels(wholeFrameReduction(*frame), 200, 72, 10, 72);
    }
}

TEST(FrameReduction, GridAveragesTheMediansOfTheListedCellsOnly)
{
    platform::media::BgraImage frame(192, 144);
    frame.fill(90, 90, 90);
    fillCell(frame, 1, 10, 40, 100);
    fillCell(frame, 16, 30, 60, 201);
    GridReduction grid;
    const std::vector<int> corners = {1, 16};
    expectLevels(grid.reduce(frame, corners), 150.5f, 50, 20, 150.5f);
    // A cell listed twice counts twice.
    const std::vector<int> twice = {1, 1, 16};
    expectLevels(grid.reduce(frame, twice), (100 + 100 + 201) / 3.0f, (40 + 40 + 60) / 3.0f, (10 + 10 + 30) / 3.0f,
                 (100 + 100 + 201) / 3.0f);
}

TEST(FrameReduction, GridSamplesEveryFourthPixelFromTheCellCornerAndTakesTheUpperMedian)
{
    // 32 x 32: cells of 8 x 8, sampled at x, y in {0, 4} of cell 1. The
    // unsampled pixels are white and must not count.
    platform::media::BgraImage frame(32, 32);
    frame.fill(255, 255, 255);
    const std::uint8_t reds[4] = {40, 10, 30, 20};
    int i = 0;
    for (int y : {0, 4})
        for (int x : {0, 4})
            frame.setPixel(x, y, 1, 2, reds[i++]);
    GridReduction grid;
    const std::vector<int> first = {1};
    // Sampled reds 10, 20, 30, 40: the element at index 4 / 2 of the order.
    expectLevels(grid.reduce(frame, first), 30, 2, 1, 30);
}

TEST(FrameReduction, RowStrideIsHonouredAndPaddingIgnored)
{
    platform::media::BgraImage frame(192, 144, 192 * 4 + 64);
    frame.fill(10, 20, 200);
    for (int y = 0; y < frame.height(); ++y)
        for (std::size_t b = 192 * 4; b < frame.bytesPerRow(); ++b)
            frame.row(y)[b] = 255;
    GridReduction grid;
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    expectLevels(grid.reduce(frame, all), 200, 20, 10, 200);
    expectLevels(wholeFrameReduction(frame), 200, 72, 10, 72);
}

TEST(FrameReduction, WholeFrameUsesTruncatingIntegerMeansAndPairsOfPixels)
{
    platform::media::BgraImage frame(4, 2);
    frame.fill(0, 0, 0);
    // Red sum 255 + 254 = 509 over 8 pixels: 63 (truncated).
    frame.setPixel(0, 0, 9, 7, 255);
    frame.setPixel(3, 1, 0, 0, 254);
    // Y = trunc(0.299*63 + 0.587*0 + 0.114*1) = trunc(18.951) = 18.
    expectLevels(wholeFrameReduction(frame), 63, 18, 1, 18);

    // Odd width: the last pixel of each row is left out, the divisor is w*h.
    platform::media::BgraImage odd(3, 1);
    odd.fill(0, 0, 0);
    odd.setPixel(2, 0, 0, 0, 255);
    expectLevels(wholeFrameReduction(odd), 0, 0, 0, 0);

    platform::media::BgraImage empty(0, 0);
    expectLevels(wholeFrameReduction(empty), 0, 0, 0, 0);

    // The largest frames still fit the 32-bit sums.
    auto white = uniformImage(3840, 2160, 255, 255, 255);
    const auto luma = static_cast<float>(static_cast<std::uint32_t>(0.299 * 255 + 0.587 * 255 + 0.114 * 255));
    EXPECT_GE(luma, 254.0f);
    expectLevels(wholeFrameReduction(*white), 255, luma, 255, luma);
}

TEST(FrameReduction, FramesThatCannotBeReducedGiveNothing)
{
    UnlockablePixels unlockable;
    GridReduction grid;
    const std::vector<int> cells = {6, 7, 10, 11};
    EXPECT_FALSE(grid.reduce(unlockable, cells));
    EXPECT_FALSE(wholeFrameReduction(unlockable));

    auto frame = uniformImage(192, 144, 10, 20, 200);
    const std::vector<std::vector<int>> unusable = {{}, {0}, {17}, {-3, 99}};
    for (const auto& grids : unusable)
        EXPECT_FALSE(grid.reduce(*frame, grids)) << grids.size() << " cells";
    // Cells outside 1..16 are skipped, the valid ones still count.
    const std::vector<int> mixed = {0, 6, 17};
    expectLevels(grid.reduce(*frame, mixed), 200, 20, 10, 200);

    auto tiny = uniformImage(3, 8, 10, 20, 200);
    EXPECT_FALSE(grid.reduce(*tiny, cells));
}

} // namespace
} // namespace lumitra::capture
