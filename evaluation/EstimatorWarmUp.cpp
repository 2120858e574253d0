#include "evaluation/EstimatorWarmUp.h"

#include "measurement/Data.h"
#include "measurement/TuningSettings.h"
#include "processing/HeartrateProcessing.h"

namespace lumitra {

void warmUpEstimators()
{
    static const bool done = [] {
        TuningSettings settings;
        Data data(settings);
        HeartrateProcessing processing(data, settings);
        return true;
    }();
    (void)done;
}

} // namespace lumitra
