#pragma once

#include <cstddef>
#include <span>

namespace lumitra::processing {

// sums[j] = the sum of x[i] * x[i - firstLag - j] over i, each added up in
// the order of i exactly as a loop of its own would, so the results are the
// same to the last bit. Sixteen lags run side by side, two to an SSE2
// operation: the adds, not the products, bound one lag's loop.
void lagProducts(std::span<const double> x, std::size_t firstLag, std::span<double> sums);

} // namespace lumitra::processing
