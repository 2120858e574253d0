/*
 * Checks that filtering several buffers in one call gives bit for bit the same result as filtering
 * each alone, for the high-pass and low-pass sections in both directions and for the whole
 * band-pass. Each round makes one set of noisy buffers and a copy, runs the single-buffer call on
 * one and the joint call on the other, both in place, and compares them.
 */
#include "processing/BandPassFilter.h"
#include "processing/ButterworthSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <vector>

namespace lumitra::processing {
namespace {

// A fixed seed makes the values depend on the lengths alone. The mean of 100 puts the first value
// far from zero, so a wrong starting state would show.
std::vector<std::vector<double>> noisyBuffers(const std::vector<std::size_t>& lengths)
{
    std::mt19937 random(11);
    std::normal_distribution<double> noise(100.0, 20.0);
    std::vector<std::vector<double>> buffers;
    for (const std::size_t length : lengths) {
        buffers.emplace_back(length);
        for (double& value : buffers.back())
            value = noise(random);
    }
    return buffers;
}

// The spans point into the buffers and copy nothing, so the buffers must outlive them and keep
// their size while they are filtered.
std::vector<std::span<double>> spansOf(std::vector<std::vector<double>>& buffers)
{
    return {buffers.begin(), buffers.end()};
}

// Bits are compared without a tolerance, so even a last-digit rounding difference or a zero of the
// other sign fails.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // An empty vector may have no storage, and memcmp must not be given null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// One to five buffers (a group of four lanes and one more), one shorter than
// the rest (each on its own then), none left.
const std::vector<std::vector<std::size_t>> kGroups{
    {50}, {50, 50}, {50, 50, 50}, {50, 50, 50, 50}, {50, 50, 50, 50, 50}, {50, 49, 50}, {0, 0}, {1, 1, 1}};

TEST(FiltersSideBySideTest, EachBufferComesOutAsFilteredAlone)
{
    const auto highPass = ButterworthSection::design(true, 0.5, 100.0);
    const auto lowPass = ButterworthSection::design(false, 5.0, 100.0);
    const BandPassFilter bandPass(0.6, 3.5, 15.0);
    for (const auto& lengths : kGroups) {
        for (const ButterworthSection* section : {&highPass, &lowPass}) {
            for (const bool backward : {false, true}) {
                auto alone = noisyBuffers(lengths), together = alone;
                // Reversing, filtering forward and reversing back defines what backward must give
                // in the joint call, which gets the direction as a flag.
                for (auto& buffer : alone) {
                    if (backward)
                        std::reverse(buffer.begin(), buffer.end());
                    section->runFromFirstValue(buffer);
                    if (backward)
                        std::reverse(buffer.begin(), buffer.end());
                }
                section->runFromFirstValue(spansOf(together), backward);
                for (std::size_t k = 0; k < alone.size(); ++k)
                    EXPECT_TRUE(sameBits(alone[k], together[k]))
                        << lengths.size() << " buffers, buffer " << k << (backward ? ", backward" : ", forward")
                        << (section == &highPass ? ", high-pass" : ", low-pass");
            }
        }
        auto alone = noisyBuffers(lengths), together = alone;
        for (auto& buffer : alone)
            bandPass.filter(buffer);
        bandPass.filterTogether(spansOf(together));
        for (std::size_t k = 0; k < alone.size(); ++k)
            EXPECT_TRUE(sameBits(alone[k], together[k])) << lengths.size() << " windows, band-pass window " << k;
    }
}

} // namespace
} // namespace lumitra::processing
