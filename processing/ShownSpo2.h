#pragma once

#include "processing/Spo2Calibration.h"

#include <optional>

namespace lumitra::tuning {
struct Spo2Tuning;
} // namespace lumitra::tuning

namespace lumitra::processing {

// Why a measurement shows no SpO2 although it could measure one.
enum class Spo2Withheld {
    NeedsCalibration, // the row's own estimate has not earned showing, and the camera has no calibration
};

// "needs-calibration".
const char* spo2WithheldName(Spo2Withheld reason);

// Which SpO2 a measurement shows: the one rule behind every SpO2 value a
// screen, a record, the health store or a report gets. An estimate of a row
// that needs a calibration ("needsCalibration") is shown only through a
// calibration for the camera that measures; without one the SpO2 is not
// measured at all, and the heart rate is measured alone.
class ShownSpo2 {
public:
    // The row's rule with the camera's calibration, if it has one.
    static ShownSpo2 forRow(const tuning::Spo2Tuning& row, std::optional<Spo2Calibration> calibration);
    // The camera's own estimates as they come, whatever the row says: what
    // the evaluation scores and what a calibration is made from.
    static ShownSpo2 estimates();

    // None: SpO2 is measured and shown.
    std::optional<Spo2Withheld> withheld() const { return withheld_; }
    bool calibrated() const { return calibration_.has_value(); }
    // The value shown for an estimate (calibrated where there is a
    // calibration); none while withheld or for no estimate (0 or below).
    std::optional<float> of(float estimate) const;

private:
    ShownSpo2(std::optional<Spo2Calibration> calibration, std::optional<Spo2Withheld> withheld);

    std::optional<Spo2Calibration> calibration_;
    std::optional<Spo2Withheld> withheld_;
};

} // namespace lumitra::processing
