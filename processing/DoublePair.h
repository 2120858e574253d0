#pragma once

#include <cstring>

namespace lumitra::processing {

// Two doubles in one SSE2 register (any target GCC or Clang builds for):
// each operation works on both lanes as on two scalars, with the same
// rounding, so running two sums or recurrences side by side changes none of
// their results.
typedef double DoublePair __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* at)
{
    DoublePair pair;
    std::memcpy(&pair, at, sizeof pair);
    return pair;
}

} // namespace lumitra::processing
