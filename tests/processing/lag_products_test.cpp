#include "processing/LagProducts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace lumitra::processing {
namespace {

// Each lag's sum in a loop of its own, in the order of i.
double oneLag(const std::vector<double>& x, std::size_t lag)
{
    double sum = 0.0;
    for (std::size_t i = lag; i < x.size(); ++i)
        sum += x[i] * x[i - lag];
    return sum;
}

TEST(LagProductsTest, EveryLagAddsUpInTheOrderOfItsOwnLoop)
{
    struct Case {
        std::size_t length, firstLag, lags;
    };
    // Lengths shorter than the lags, groups cut short, one lag, a lag of 0.
    const std::vector<Case> cases{{0, 3, 5},    {10, 3, 20},   {17, 0, 16},  {40, 1, 1},
                                  {40, 5, 17},  {300, 29, 123}, {301, 2, 33}, {1000, 100, 48}};
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (const auto& [length, firstLag, lags] : cases) {
        std::vector<double> x(length);
        for (double& value : x)
            value = noise(random) * 1e3 + 0.1; // products and sums that round
        std::vector<double> sums(lags, -1.0);
        lagProducts(x, firstLag, sums);
        for (std::size_t j = 0; j < lags; ++j) {
            const double expected = oneLag(x, firstLag + j);
            EXPECT_EQ(std::memcmp(&sums[j], &expected, sizeof expected), 0)
                << "length " << length << ", lag " << firstLag + j << ": " << sums[j] << " for " << expected;
        }
    }
}

} // namespace
} // namespace lumitra::processing
