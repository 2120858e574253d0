/*
 * Hands the warm-up to RealTransform, which does the planning itself.
 */
#include "evaluation/EstimatorWarmUp.h"

#include "processing/RealTransform.h"

namespace lumitra::evaluation {

void warmUpEstimators() { processing::RealTransform::planAhead(); }

} // namespace lumitra::evaluation
