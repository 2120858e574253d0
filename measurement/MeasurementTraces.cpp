#include "measurement/MeasurementTraces.h"

#include "tuning/TuningSettings.h"

#include <algorithm>

namespace lumitra::measurement {

MeasurementTraces::MeasurementTraces(const tuning::TuningSettings& settings) : settings_(settings) { reset(); }

namespace {
// The needed counts only size the lists; a wild setting must not make the
// reservation itself fail.
size_t reservationFor(int needed) { return static_cast<size_t>(std::clamp(needed, 0, 4096)); }
} // namespace

void MeasurementTraces::reset()
{
    rawRedValues_ = {};
    rawGreenValues_ = {};
    rawBlueValues_ = {};
    pulseValues_ = {};

    const auto neededHeartrates = reservationFor(settings_.heartrate().neededValidHeartrate);
    heartrateEstimates_ = {};
    heartrateValues_ = {};
    heartrateEstimates_.reserve(neededHeartrates);
    heartrateValues_.reserve(neededHeartrates);

    const auto neededSpo2 = reservationFor(settings_.spo2().neededValidSpo2);
    spo2Values_ = {};
    spo2Values_.reserve(neededSpo2);
}

} // namespace lumitra::measurement
