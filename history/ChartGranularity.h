#pragma once

namespace lumitra::history {

// The x-axis granularity of the charts, in seconds, from the smallest and
// largest timestamp with a point: the span divided by the number of days
// it covers (its days + 1), but by no more than 6. 0 when every point is
// on one instant; with no point at all (min = now, max = 0) the span is
// negative and the formula is used as it stands.
double chartGranularity(double minTimestamp, double maxTimestamp);

} // namespace lumitra::history
