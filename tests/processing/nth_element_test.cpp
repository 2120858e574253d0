/*
 * Holds nthElement and medianInPlace to the results of std::nth_element and of small medians
 * worked out by hand. awkwardInputs builds named vectors, and the first test runs nthElement on a
 * fresh copy for each rank, checking the value there, the sides around it and that no value got
 * lost. The second test puts a NaN into the range and asks for the library's arrangement byte for
 * byte. The last fixes which of two middle values is the median and what an empty range gives.
 */
#include "processing/NthElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lumitra::processing {
namespace {

struct Input {
    std::string name;
    std::vector<double> values;
};

// Inputs that trip up a selection: runs of ties, ordered and reversed runs,
// pivots that fall on the smallest value every time, sizes around the point
// where the sort takes over.
std::vector<Input> awkwardInputs()
{
    std::vector<Input> inputs;
    // A fixed seed, so that a failing input comes back on the next run.
    std::mt19937 random(7);
    for (std::size_t n = 1; n <= 70; ++n) {
        std::vector<double> ascending(n), few(n), noisy(n), pipe(n), signs(n);
        std::uniform_real_distribution<double> uniform(-3.0, 3.0);
        for (std::size_t i = 0; i < n; ++i) {
            ascending[i] = static_cast<double>(i);
            few[i] = static_cast<double>(random() % 3);
            noisy[i] = uniform(random);
            // Up to the middle and down again: 0 1 2 1 0 for n = 5, so values tie in pairs from
            // both ends.
            pipe[i] = static_cast<double>(std::min(i, n - 1 - i));
            signs[i] = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? -1.5 : 1e-300);
        }
        std::vector<double> descending(ascending.rbegin(), ascending.rend());
        const std::string size = " of " + std::to_string(n);
        inputs.push_back({"ascending" + size, ascending});
        inputs.push_back({"descending" + size, descending});
        inputs.push_back({"all equal" + size, std::vector<double>(n, 2.5)});
        inputs.push_back({"three values" + size, few});
        inputs.push_back({"random" + size, noisy});
        inputs.push_back({"organ pipe" + size, pipe});
        inputs.push_back({"negatives, zeros, tiny" + size, signs});
    }
    // The smallest value at every place median-of-three looks: many rounds.
    std::vector<double> smallestFirst(600, 9.0);
    for (std::size_t i = 0; i < smallestFirst.size(); i += 3)
        smallestFirst[i] = static_cast<double>(i);
    inputs.push_back({"mostly equal, some ascending", smallestFirst});
    // 0.0 and -0.0 compare equal, so the checks accept them in either order.
    std::vector<double> huge{std::numeric_limits<double>::max(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::infinity(), 0.0, -0.0, 1.0};
    inputs.push_back({"infinities and extremes", huge});
    return inputs;
}

TEST(NthElementTest, FindsTheValueOfEveryRankAsTheLibraryDoes)
{
    for (const auto& [name, values] : awkwardInputs()) {
        for (std::size_t nth = 0; nth < values.size(); ++nth) {
            std::vector<double> expected = values, actual = values;
            std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end());
            nthElement(actual, nth);
            ASSERT_EQ(actual[nth], expected[nth]) << name << ", rank " << nth;
            // Only a strictly larger value before the rank, or a strictly smaller one after it,
            // fails: ties may lie on either side, and the order within a side is free.
            for (std::size_t i = 0; i < actual.size(); ++i)
                ASSERT_TRUE(i < nth ? !(actual[nth] < actual[i]) : !(actual[i] < actual[nth]))
                    << name << ", rank " << nth << ": value at " << i << " on the wrong side";
            // A value overwritten by a copy of its neighbour could pass the checks above; the
            // sorted copies show it.
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(actual, expected) << name << ": values lost or made up";
        }
    }
}

TEST(NthElementTest, AValueWithoutOrderLeavesTheWholeRangeToTheLibrary)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // First, inside, last (of an odd count, which pairs leave over).
    for (const std::size_t at : {0u, 17u, 40u}) {
        std::vector<double> values;
        for (std::size_t i = 0; i <= 40; ++i)
            values.push_back(i == at ? nan : static_cast<double>(i * 7 % 13));
        for (const std::size_t nth : {0u, 5u, 20u, 40u}) {
            std::vector<double> expected = values, actual = values;
            std::nth_element(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(nth), expected.end());
            nthElement(actual, nth);
            // Compared as bytes because a NaN equals nothing, itself included. This also pins the
            // whole arrangement: values moved before the NaN is noticed could end up in another
            // order than the library's.
            EXPECT_EQ(std::memcmp(actual.data(), expected.data(), values.size() * sizeof(double)), 0)
                << "NaN at " << at << ", rank " << nth;
        }
    }
}

TEST(NthElementTest, MedianIsTheUpperMiddleValue)
{
    struct Case {
        std::vector<double> values;
        double median;
    };
    // The median sits at index size / 2 of the sorted values: 4 3 2 1 gives index 2, so 3.
    for (auto [values, median] : std::vector<Case>{{{}, 0.0}, {{4}, 4}, {{3, 1}, 3}, {{5, 1, 3}, 3}, {{4, 3, 2, 1}, 3}})
        EXPECT_EQ(medianInPlace(values), median);
}

} // namespace
} // namespace lumitra::processing
