/*
 * Decides whether an SpO2 estimate may be shown and with what value. The factories fix the
 * calibration and any reason to withhold when the object is made, and of applies them to each
 * estimate.
 */
#include "processing/ShownSpo2.h"

#include "tuning/TuningRows.h"

#include <cmath>

namespace lumitra::processing {

const char* spo2WithheldName(Spo2Withheld reason)
{
    switch (reason) {
    case Spo2Withheld::NeedsCalibration: return "needs-calibration";
    }
    return "needs-calibration";
}

ShownSpo2::ShownSpo2(std::optional<Spo2Calibration> calibration, std::optional<Spo2Withheld> withheld)
    : calibration_(std::move(calibration)), withheld_(withheld)
{
}

ShownSpo2 ShownSpo2::forRow(const tuning::Spo2Tuning& row, std::optional<Spo2Calibration> calibration)
{
    // A row that needs no calibration is shown either way, but still goes through one if given.
    const bool withheld = row.needsCalibration && !calibration;
    return ShownSpo2(std::move(calibration), withheld ? std::optional(Spo2Withheld::NeedsCalibration) : std::nullopt);
}

ShownSpo2 ShownSpo2::estimates() { return ShownSpo2(std::nullopt, std::nullopt); }

std::optional<float> ShownSpo2::of(float estimate) const
{
    // Written as a negated comparison so that NaN is refused too; isfinite then stops infinity.
    if (withheld_ || !(estimate > 0.0f) || !std::isfinite(estimate))
        return std::nullopt;
    if (calibration_)
        return static_cast<float>(calibration_->apply(static_cast<double>(estimate)));
    return estimate;
}

} // namespace lumitra::processing
