#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace lumitra::processing {

struct LinearFit {
    double slope = 0.0;
    double intersect = 0.0;
    double mean = 0.0;
};

// Statistics over number sequences. Nothing here changes its input. The
// span forms that write into a caller's buffer let the estimators run
// without allocating.

template <typename T>
std::vector<T> sortArray(std::span<const T> values)
{
    std::vector<T> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The element at index floor(n / 2) of the ascending order: the upper of
// the two middle elements for an even count, never their average.
// An empty sequence gives 0.
template <typename T>
T medianOf(std::span<const T> values)
{
    if (values.empty())
        return T{};
    std::vector<T> copy(values.begin(), values.end());
    const auto middle = copy.begin() + static_cast<std::ptrdiff_t>(copy.size() / 2);
    std::nth_element(copy.begin(), middle, copy.end());
    return *middle;
}

// Extremes compared and returned at single precision; 0 for an empty
// sequence.
template <typename T>
float maxOf(std::span<const T> values)
{
    if (values.empty())
        return 0.0f;
    float best = static_cast<float>(values.front());
    for (const T value : values)
        best = std::max(best, static_cast<float>(value));
    return best;
}

template <typename T>
float minOf(std::span<const T> values)
{
    if (values.empty())
        return 0.0f;
    float best = static_cast<float>(values.front());
    for (const T value : values)
        best = std::min(best, static_cast<float>(value));
    return best;
}

// The last min(n, size) elements, in their order (a view, no copy).
template <typename T>
std::span<const T> lastObjectsOf(std::span<const T> values, std::size_t size)
{
    const std::size_t count = std::min(values.size(), size);
    return values.subspan(values.size() - count, count);
}

// Least-squares line through (i, y[i - 1]) for i = 1..n. For n < 2 the slope
// is not finite.
template <typename T>
LinearFit linearFit(std::span<const T> y)
{
    const double n = static_cast<double>(y.size());
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumXY = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i + 1);
        const double value = static_cast<double>(y[i]);
        sumY += value;
        sumXX += x * x;
        sumXY += x * value;
    }
    const double meanX = (n + 1.0) / 2.0;
    const double meanY = sumY / n;
    LinearFit fit;
    fit.slope = (sumXY - meanY * (meanX * n)) / (sumXX - meanX * meanX * n);
    fit.intersect = meanY - meanX * fit.slope;
    fit.mean = meanY;
    return fit;
}

// y minus its fitted line (each element rounded to single precision first),
// plus the mean of y unless subtractMean is set. `out` holds y.size() values.
template <typename T>
void detrendInto(std::span<const T> y, bool subtractMean, std::span<double> out)
{
    const LinearFit fit = linearFit(y);
    const double level = subtractMean ? 0.0 : fit.mean;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double sample = static_cast<double>(static_cast<float>(y[i]));
        out[i] = sample - (fit.intersect + fit.slope * static_cast<double>(i + 1)) + level;
    }
}

template <typename T>
std::vector<double> detrend(std::span<const T> y, bool subtractMean)
{
    std::vector<double> result(y.size());
    detrendInto(y, subtractMean, std::span<double>(result));
    return result;
}

// Convenience overloads for whole vectors.
template <typename T>
T medianOf(const std::vector<T>& values) { return medianOf(std::span<const T>(values)); }
template <typename T>
float maxOf(const std::vector<T>& values) { return maxOf(std::span<const T>(values)); }
template <typename T>
float minOf(const std::vector<T>& values) { return minOf(std::span<const T>(values)); }
template <typename T>
std::vector<T> sortArray(const std::vector<T>& values) { return sortArray(std::span<const T>(values)); }
template <typename T>
std::span<const T> lastObjectsOf(const std::vector<T>& values, std::size_t size)
{
    return lastObjectsOf(std::span<const T>(values), size);
}
template <typename T>
LinearFit linearFit(const std::vector<T>& y)
{
    return linearFit(std::span<const T>(y));
}
template <typename T>
std::vector<double> detrend(const std::vector<T>& y, bool subtractMean)
{
    return detrend(std::span<const T>(y), subtractMean);
}

} // namespace lumitra::processing
