#pragma once

#include <cmath>
#include <limits>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

#include "processing/VectorUtils.h"

namespace lumitra::processing::ArrayStatistics {

// Same rule as medianOf (VectorUtils.h): upper middle element for even counts.
template <typename T>
T median(std::span<const T> values)
{
    return medianOf(values);
}

// The named aggregate statistic of the whole array. "average" is the only
// one in use; an unknown name or an empty array gives not-a-number.
template <typename T>
double calculateStat(std::string_view name, std::span<const T> values)
{
    if (name != "average" || values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (const T value : values)
        sum += static_cast<double>(value);
    return sum / static_cast<double>(values.size());
}

template <typename T>
T median(const std::vector<T>& values) { return median(std::span<const T>(values)); }
template <typename T>
double calculateStat(std::string_view name, const std::vector<T>& values)
{
    return calculateStat(name, std::span<const T>(values));
}

} // namespace lumitra::processing::ArrayStatistics
