#include "evaluation/EstimatorWarmUp.h"

#include "tuning/TuningSettings.h"
#include "processing/HeartrateProcessing.h"

namespace lumitra::evaluation {

void warmUpEstimators()
{
    static const bool done = [] {
        tuning::TuningSettings settings;
        processing::HeartrateProcessing processing(settings.heartrate());
        return true;
    }();
    (void)done;
}

} // namespace lumitra::evaluation
