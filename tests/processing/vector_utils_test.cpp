/*
 * Pins down the small numeric helpers the processing is built on, mostly with sequences worked out
 * by hand. Much of what is checked concerns edges: even lengths, requests longer than the data,
 * empty input, and where values are narrowed to single precision. Medians are asked of both
 * implementations, which must agree.
 */
#include "processing/ArrayStatistics.h"
#include "processing/VectorUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lumitra::processing {
namespace {

// The median is the element at size / 2 once sorted, with no averaging of the middle pair: 1, 2,
// 3, 4 gives 3 and not 2.5.
TEST(VectorUtilsTest, MedianTakesTheUpperMiddleElement)
{
    struct Case {
        std::vector<double> values;
        double median;
    };
    for (const auto& [values, median] : std::vector<Case>{
             {{5, 1, 3}, 3}, {{1, 2, 3, 4}, 3}, {{4, 3, 2, 1}, 3}, {{7}, 7}, {{2, 2, 1, 1}, 2}, {{10, 20, 30, 40}, 30}}) {
        EXPECT_EQ(medianOf(values), median);
        EXPECT_EQ(ArrayStatistics::median(values), median);
    }
}

TEST(VectorUtilsTest, LastObjectsKeepTheirOrder)
{
    const std::vector<float> values{1, 2, 3, 4, 5};
    // Spans have no equality operator, so the elements are copied into a vector to compare them.
    const auto asVector = [](std::span<const float> s) { return std::vector<float>(s.begin(), s.end()); };
    EXPECT_EQ(asVector(lastObjectsOf(values, 2)), (std::vector<float>{4, 5}));
    // Asking for more than there is gives the whole sequence.
    EXPECT_EQ(asVector(lastObjectsOf(values, 9)), values);
    EXPECT_TRUE(lastObjectsOf(values, 0).empty());
}

TEST(VectorUtilsTest, SortAndExtremes)
{
    EXPECT_EQ(sortArray(std::vector<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(maxOf(std::vector<double>{1, -4, 9.5, 2}), 9.5f);
    EXPECT_EQ(minOf(std::vector<double>{1, -4, 9.5, 2}), -4.0f);
    // values that differ only beyond single precision compare equal
    const std::vector<double> close{1.0 + 1e-12, 1.0, 1.0 + 2e-12};
    EXPECT_EQ(maxOf(close), 1.0f);
    EXPECT_EQ(minOf(close), 1.0f);
}

// The line is fitted over positions counted from 1. For 2, 4, 4, 8 it is 1.8 * x, so the residuals
// are 2 - 1.8 = 0.2, 4 - 3.6 = 0.4, 4 - 5.4 = -1.4 and 8 - 7.2 = 0.8. Without subtractMean the
// mean of 4.5 is added back, which makes the first one 4.7.
TEST(VectorUtilsTest, DetrendRemovesTheFittedLine)
{
    struct Case {
        std::vector<double> input;
        bool subtractMean;
        std::vector<double> expected;
    };
    for (const auto& [input, subtractMean, expected] : std::vector<Case>{
             {{1, 2, 3}, true, {0, 0, 0}},
             {{1, 2, 3}, false, {2, 2, 2}},
             {{2, 4, 4, 8}, true, {0.2, 0.4, -1.4, 0.8}},
             {{2, 4, 4, 8}, false, {4.7, 4.9, 3.1, 5.3}},
         }) {
        const auto output = detrend(input, subtractMean);
        ASSERT_EQ(output.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(output[i], expected[i], 1e-9) << "element " << i;
    }
    const auto fit = linearFit(std::vector<double>{2, 4, 4, 8});
    EXPECT_NEAR(fit.slope, 1.8, 1e-12);
    EXPECT_NEAR(fit.intersect, 0.0, 1e-12);
    EXPECT_NEAR(fit.mean, 4.5, 1e-12);
}

TEST(VectorUtilsTest, DetrendReadsElementsAtSinglePrecision)
{
    // 0.1 is not a float: the residual keeps the float's rounding error
    const auto output = detrend(std::vector<double>{0.1, 0.1, 0.1}, true);
    // Only the elements are narrowed, not the fitted line; if both were, the residual would
    // vanish. It is about 1.5e-9, hence the bound below.
    EXPECT_NEAR(output[0], static_cast<double>(0.1f) - 0.1, 1e-15);
    EXPECT_GT(output[0], 1e-9);
}

TEST(ArrayStatisticsTest, AverageIsTheArithmeticMean)
{
    // 101 / 4 must keep its fraction although the elements are integers.
    EXPECT_DOUBLE_EQ(ArrayStatistics::calculateStat("average", std::vector<int>{10, 20, 30, 41}), 25.25);
    // An empty sequence and an unknown statistic both give NaN, which equals nothing, so isnan has
    // to be asked.
    EXPECT_TRUE(std::isnan(ArrayStatistics::calculateStat("average", std::vector<int>{})));
    EXPECT_TRUE(std::isnan(ArrayStatistics::calculateStat("sum", std::vector<int>{1})));
}

} // namespace
} // namespace lumitra::processing

namespace lumitra::processing {
namespace {

// Unlike the average, which is NaN for no elements, these helpers return zero, so a caller can't
// tell an empty sequence from a real zero.
TEST(VectorUtilsTest, EmptySequencesGiveZero)
{
    const std::vector<float> none;
    EXPECT_EQ(medianOf(none), 0.0f);
    EXPECT_EQ(maxOf(none), 0.0f);
    EXPECT_EQ(minOf(none), 0.0f);
}

} // namespace
} // namespace lumitra::processing
