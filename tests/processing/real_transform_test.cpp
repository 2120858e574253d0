/*
 * Checks the real transform against cosines whose spectrum is known. Each test fills a transform's
 * own input, calls run() and then reads the spectrum. The other transforms, in the same thread or
 * in four more, must not change what one holds, so spectra are compared bit for bit and not within
 * a tolerance.
 */
#include "processing/RealTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace lumitra::processing {
namespace {

constexpr std::size_t kLength = RealTransform::kLength;

void fillCosine(RealTransform& transform, double bin, double amplitude)
{
    const auto input = transform.input();
    for (std::size_t n = 0; n < kLength; ++n)
        input[n] = amplitude * std::cos(2.0 * std::numbers::pi * bin * static_cast<double>(n) / kLength);
}

// Copies the bins out, so that a result can be compared after later runs and can outlive its
// transform.
std::vector<RealTransform::Bin> spectrumOf(RealTransform& transform)
{
    const auto spectrum = transform.spectrum();
    return {spectrum.begin(), spectrum.end()};
}

TEST(RealTransformTest, ACosineLandsInItsBinAndTheInputIsLeftAsItWas)
{
    RealTransform transform;
    fillCosine(transform, 37.0, 2.0);
    const std::vector<double> before(transform.input().begin(), transform.input().end());
    transform.run();
    const auto spectrum = transform.spectrum();
    // The transform isn't scaled: a cosine of amplitude A gives A * kLength / 2 in the real part
    // of its bin.
    EXPECT_NEAR(spectrum[37][0], 2.0 * kLength / 2, 1e-9);
    // 37 whole cycles fit the window, so nothing leaks into the next bin.
    EXPECT_NEAR(spectrum[36][0], 0.0, 1e-9);
    EXPECT_NEAR(spectrum[0][0], 0.0, 1e-9);
    // The tracker clears only what a longer window left: it relies on this.
    EXPECT_EQ(std::vector<double>(transform.input().begin(), transform.input().end()), before);
}

// The plan is shared; each transform's buffers are its own, on any thread.
TEST(RealTransformTest, TransformsRunOnTheirOwnBuffersOnAnyThread)
{
    RealTransform alone;
    fillCosine(alone, 12.0, 1.0);
    alone.run();
    const auto expected = spectrumOf(alone);

    RealTransform other;
    fillCosine(other, 80.0, 3.0);
    other.run();
    EXPECT_EQ(spectrumOf(alone), expected) << "another transform's run wrote into this one's spectrum";

    std::vector<std::vector<RealTransform::Bin>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result] {
            RealTransform transform;
            for (int round = 0; round < 50; ++round) {
                fillCosine(transform, 12.0, 1.0);
                transform.run();
            }
            // The vector has its four elements before any thread starts, so the reference stays
            // valid and each thread writes only its own.
            result = spectrumOf(transform);
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
} // namespace lumitra::processing
