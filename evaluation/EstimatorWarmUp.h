#pragma once

namespace lumitra::evaluation {

// Plans the estimators' shared transform now, so that worker processes
// forked afterwards inherit the plan instead of each making its own, which
// costs more than a measurement.
void warmUpEstimators();

} // namespace lumitra::evaluation
