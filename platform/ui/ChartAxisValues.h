#pragma once

#include <vector>

namespace lumitra::platform::ui {

// Where a chart axis puts its captions: about `labelCount` positions on
// multiples of an interval. Without a granularity the interval is a round
// number (1 to 5 times a power of ten); with one it is the smallest whole
// multiple of the granularity nearest to a `labelCount`-th of the range. With centred captions the positions start one interval
// earlier and each caption sits half an interval after its grid position.
struct AxisValues {
    double interval = 0;
    std::vector<double> entries;         // grid positions
    std::vector<double> captionPositions; // where the captions go
};

AxisValues computeAxisValues(double minimum, double maximum, int labelCount, double granularity, bool centred);

// The range a value axis shows for data from `low` to `high`: the usual
// one while the data lie inside it, else the usual one widened in whole
// `step`s until they do with a fifth of a step to spare, never past
// `ceiling` (when given). Without data (low > high) the usual one.
struct AxisRange {
    double minimum = 0;
    double maximum = 0;
    bool operator==(const AxisRange&) const = default;
};
AxisRange rangeHolding(double low, double high, AxisRange usual, double step, double ceiling = 0);

// The value rounded to one significant digit: 16.7 -> 20, 0.0123 -> 0.01.
double roundedToNextSignificant(double value);

} // namespace lumitra::platform::ui
