#include "processing/NthElement.h"

#include "processing/DoublePair.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lumitra::processing {
namespace {

// A range this short is sorted instead: only there do an insertion sort's
// mispredicted branches cost less than another partition.
constexpr std::size_t kSortBelow = 4;

// Two values a compare; the masks are or-ed, so no value waits on another.
bool anyNan(std::span<const double> values)
{
    typedef long long Mask __attribute__((vector_size(16)));
    Mask unordered{};
    std::size_t i = 0;
    for (; i + 1 < values.size(); i += 2) {
        const DoublePair pair = loadPair(&values[i]);
        unordered |= pair != pair;
    }
    return (unordered[0] | unordered[1]) != 0 || (i < values.size() && std::isnan(values[i]));
}

double medianOfThree(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Samples away from the ends, whose values ordered or mirrored runs share;
// a long range takes the median of three such medians.
double pivotOf(const double* values, std::size_t lo, std::size_t hi)
{
    const std::size_t quarter = (hi - lo) / 4;
    const std::size_t middle = lo + (hi - lo) / 2;
    if (hi - lo < 64)
        return medianOfThree(values[middle - quarter], values[middle], values[middle + quarter]);
    const std::size_t eighth = quarter / 2;
    const auto around = [values, eighth](std::size_t at) {
        return medianOfThree(values[at - eighth], values[at], values[at + eighth]);
    };
    return medianOfThree(around(middle - quarter), around(middle), around(middle + quarter));
}

// Moves the values of [lo, hi) for which `before` holds to its front and
// returns where the others begin. Every value is swapped, whether it moves
// or not, so that the loop has no branch on the data.
template <typename Before>
std::size_t partition(double* values, std::size_t lo, std::size_t hi, Before before)
{
    std::size_t split = lo;
    for (std::size_t i = lo; i < hi; ++i) {
        const double value = values[i];
        values[i] = values[split];
        values[split] = value;
        split += before(value) ? 1 : 0;
    }
    return split;
}

void insertionSort(double* values, std::size_t lo, std::size_t hi)
{
    for (std::size_t i = lo + 1; i < hi; ++i) {
        const double value = values[i];
        std::size_t j = i;
        for (; j > lo && value < values[j - 1]; --j)
            values[j] = values[j - 1];
        values[j] = value;
    }
}

} // namespace

void nthElement(std::span<double> values, std::size_t nth)
{
    if (nth >= values.size())
        return;
    if (anyNan(values)) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(nth), values.end());
        return;
    }
    double* a = values.data();
    std::size_t lo = 0, hi = values.size();
    // Past this many rounds the pivots are unlucky: the library finishes.
    int rounds = 2 * std::bit_width(values.size()) + 4;
    while (hi - lo > kSortBelow) {
        if (--rounds < 0) {
            std::nth_element(a + lo, a + nth, a + hi);
            return;
        }
        const double pivot = pivotOf(a, lo, hi);
        const std::size_t less = partition(a, lo, hi, [pivot](double v) { return v < pivot; });
        if (nth < less) {
            hi = less;
        } else if (less > lo) {
            lo = less;
        } else {
            // Nothing below the pivot: set the values equal to it apart.
            const std::size_t equal = partition(a, lo, hi, [pivot](double v) { return !(pivot < v); });
            if (nth < equal)
                return;
            lo = equal;
        }
    }
    insertionSort(a, lo, hi);
}

double medianInPlace(std::span<double> values)
{
    if (values.empty())
        return 0.0;
    const std::size_t middle = values.size() / 2;
    nthElement(values, middle);
    return values[middle];
}

} // namespace lumitra::processing
