#pragma once

#include <cstddef>
#include <span>

namespace lumitra::processing {

// std::nth_element for doubles, without its mispredicted branches: moves the
// value of rank `nth` (0 the smallest) to values[nth], none larger before it
// and none smaller after it. The rank's value does not depend on how it is
// found, so every caller gets the same numbers as from std::nth_element (only
// the order of the others differs, and of zeros the sign may). A range with a
// NaN, which has no order, goes to std::nth_element itself.
void nthElement(std::span<double> values, std::size_t nth);

// The value of rank floor(size / 2), the upper middle one; 0 for none.
// Reorders the values.
double medianInPlace(std::span<double> values);

} // namespace lumitra::processing
