#pragma once

#include <span>
#include <vector>

namespace lumitra::processing {

// Some cameras stamp a frame when it is delivered, not when it was taken:
// frames taken at a steady rate arrive in bunches (3 ms apart, then 63 ms).
// Read at those stamps a smooth pulse looks rough, and every beat timed on
// it is off by up to a frame's step.
//
// The steady times: each frame at the mean of the middle half of the stamps
// of 2 * halfWindow frames around it, each moved back by as many typical
// steps (half the median two-step span) as it is away. A step longer than three typical
// ones is frames missing, not frames late: the runs between such gaps are
// each taken on their own. A frame or two missing inside a run moves the
// times around it by a share of a step.
std::vector<double> steadyFrameTimes(std::span<const double> seconds, int halfWindow);

// The typical step between frames at `seconds` (at least two): their median
// step, which a few dropped frames do not change; for frames that come in
// bunches (steps short and long by turns, the median one of them) half
// their median two-step span instead. The one step of two frames.
double typicalFrameStep(std::span<const double> seconds);

// How rough `values` are at `seconds`: the mean square of each value's
// distance from the straight line between its neighbours at its time, over
// that of the steps between values (so that it does not depend on the
// scale). The times under which a trace is smoother are the ones it was
// taken at. Zero for fewer than three values or a flat trace.
double roughness(std::span<const double> seconds, std::span<const float> values);

} // namespace lumitra::processing
