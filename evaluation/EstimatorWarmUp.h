#pragma once

namespace lumitra::evaluation {

// Plans the heart-rate transform once in this process, so that worker
// processes forked afterwards inherit the plan instead of each measuring
// their own, which costs far more than a measurement.
void warmUpEstimators();

} // namespace lumitra::evaluation
