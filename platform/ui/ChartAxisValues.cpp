#include "platform/ui/ChartAxisValues.h"

#include <algorithm>
#include <cmath>

namespace lumitra::platform::ui {

double roundedToNextSignificant(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const double digits = std::ceil(std::log10(std::fabs(value)));
    const double magnitude = std::pow(10.0, 1.0 - digits);
    return std::round(value * magnitude) / magnitude;
}

AxisRange rangeHolding(double low, double high, AxisRange usual, double step, double ceiling)
{
    if (low > high || !(step > 0) || !std::isfinite(low) || !std::isfinite(high))
        return usual;
    const double room = step / 5;
    AxisRange range = usual;
    if (low < usual.minimum)
        range.minimum = std::floor((low - room) / step) * step;
    if (high > usual.maximum)
        range.maximum = std::ceil((high + room) / step) * step;
    if (ceiling > 0)
        range.maximum = std::min(range.maximum, std::max(ceiling, usual.maximum));
    return range;
}

AxisValues computeAxisValues(double minimum, double maximum, int labelCount, double granularity, bool centred)
{
    AxisValues values;
    const double range = std::fabs(maximum - minimum);
    if (labelCount <= 0 || !(range > 0) || !std::isfinite(range))
        return values;

    const double raw = range / labelCount;
    double interval = 0;
    if (granularity > 0) {
        // The granularity is the axis's unit (a day, say): whole multiples of it.
        interval = granularity * std::max(1.0, std::round(raw / granularity));
    } else {
        interval = roundedToNextSignificant(raw);
        // Keep to 1 to 5 times a power of ten; 6 to 9 become the next power.
        const double magnitude = roundedToNextSignificant(std::pow(10.0, std::floor(std::log10(interval))));
        if (static_cast<int>(interval / magnitude) > 5)
            interval = std::floor(10.0 * magnitude);
    }
    values.interval = interval;

    double first = std::ceil(minimum / interval - 1e-9) * interval;
    if (centred)
        first -= interval;
    // A little slack so that 7 x 0.1 still counts as 0.7.
    const double last = std::floor(maximum / interval + 1e-9) * interval + interval * 1e-9;
    // A bounded count guards against a granularity far finer than the range.
    constexpr int kMaximumEntries = 1000;
    for (int k = 0; k < kMaximumEntries; ++k) {
        const double at = first + k * interval;
        if (at > last)
            break;
        values.entries.push_back(at == 0 ? 0.0 : at); // no "-0" caption
    }

    for (double entry : values.entries)
        values.captionPositions.push_back(centred ? entry + interval / 2 : entry);
    return values;
}

} // namespace lumitra::platform::ui
