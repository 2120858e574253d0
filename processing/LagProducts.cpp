/*
 * Multiplies a signal by delayed copies of itself, sixteen delays at a time. lagProducts() splits
 * the requested lags into groups; for each, sixteenLags() first adds the early terms that only
 * some lags have, then runs all sixteen together in pairs. Nothing is kept between calls.
 */
#include "processing/LagProducts.h"

#include "processing/DoublePair.h"

#include <algorithm>
#include <array>

namespace lumitra::processing {
namespace {

constexpr std::size_t kLagsTogether = 16;

std::array<double, kLagsTogether> sixteenLags(std::span<const double> x, std::size_t lag)
{
    std::array<double, kLagsTogether> sums{};
    const std::size_t n = x.size();
    // Until here some of the lags have no term yet.
    const std::size_t together = lag + kLagsTogether - 1;
    // The sum for lag + j starts at i = lag + j: with lag 0, j = 3 takes i = 3 to 14 here and the
    // paired loop continues from 15.
    for (std::size_t j = 0; j < kLagsTogether; ++j)
        for (std::size_t i = lag + j; i < std::min(together, n); ++i)
            sums[j] += x[i] * x[i - lag - j];
    // The loop above stopped at n, so these sums are complete; a lag of n or more stays 0.
    if (together >= n)
        return sums;
    // Pair p holds lags lag + 2p + 1 and lag + 2p, in the order of their
    // values in memory; eight named pairs stay in registers.
    const auto pair = [&sums](std::size_t p) { return DoublePair{sums[2 * p + 1], sums[2 * p]}; };
    DoublePair p0 = pair(0), p1 = pair(1), p2 = pair(2), p3 = pair(3), p4 = pair(4), p5 = pair(5), p6 = pair(6),
         p7 = pair(7);
    for (std::size_t i = together; i < n; ++i) {
        const DoublePair here = {x[i], x[i]};
        // At i = together, back - 14 is exactly &x[0], so no load reaches before the start.
        const double* back = &x[i - lag - 1];
        p0 += here * loadPair(back);
        p1 += here * loadPair(back - 2);
        p2 += here * loadPair(back - 4);
        p3 += here * loadPair(back - 6);
        p4 += here * loadPair(back - 8);
        p5 += here * loadPair(back - 10);
        p6 += here * loadPair(back - 12);
        p7 += here * loadPair(back - 14);
    }
    const DoublePair done[] = {p0, p1, p2, p3, p4, p5, p6, p7};
    for (std::size_t p = 0; p < kLagsTogether / 2; ++p) {
        sums[2 * p + 1] = done[p][0];
        sums[2 * p] = done[p][1];
    }
    return sums;
}

} // namespace

void lagProducts(std::span<const double> x, std::size_t firstLag, std::span<double> sums)
{
    for (std::size_t group = 0; group < sums.size(); group += kLagsTogether) {
        const auto found = sixteenLags(x, firstLag + group);
        // The last group is computed whole but copied in part: of 20 sums, the second group
        // supplies 4.
        const std::size_t count = std::min(kLagsTogether, sums.size() - group);
        std::copy_n(found.begin(), count, sums.begin() + static_cast<std::ptrdiff_t>(group));
    }
}

} // namespace lumitra::processing
