#pragma once

#include "capture/FrameSource.h"
#include "history/Spo2CalibrationStore.h"
#include "platform/foundation/Instant.h"
#include "processing/Spo2Calibration.h"

#include <optional>
#include <string>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::lifecycle {

// A clip oximeter's reading, as a calibration takes it: the camera's own
// SpO2 is kept from 70 to 100 (the rows clip it there), so a reading below
// has no value of the camera's to stand beside.
inline constexpr double kLowestCalibrationReading = 70.0;
inline constexpr double kHighestCalibrationReading = 100.0;
bool isCalibrationReading(double reading);

// The camera whose SpO2 calibration a measurement of `source` applies: the
// machine's by its description, a recording by the name given for its
// camera; none for the sample or a recording of no named camera.
std::optional<history::CalibrationSource> calibrationSourceFor(const capture::FrameSource& source);

// The calibration a measurement with `source` applies: the one stored for
// that camera; none without a source, or when none is stored for it.
std::optional<processing::Spo2Calibration> spo2CalibrationFor(history::UserDefaults& defaults,
                                                              const std::optional<history::CalibrationSource>& source);

// Why no calibration was stored.
enum class CalibrationFailure {
    ReadingOutOfRange, // the typed reading is not from 70 to 100
    NoCameraSpo2,      // the measurement gave no SpO2 of the camera's own (no pulse, stopped, the light)
    NotStored,         // the store refused it (`problem` says why)
};

struct CalibrationOutcome {
    std::optional<history::StoredSpo2Calibration> stored;
    std::optional<CalibrationFailure> failure;
    std::string problem; // NotStored: the store's words
};

// Fits the camera's calibration from one measurement made while the user
// wore a clip oximeter, and stores it in place of the camera's earlier one:
// `reading` is the oximeter's, `cameraSpo2` the final SpO2 of a finished
// measurement (none for any other) before any calibration. The fit is an offset only (docs/accuracy.md: a
// slope shared by everyone does not carry from one camera to another).
CalibrationOutcome calibrateSpo2(history::UserDefaults& defaults, const history::CalibrationSource& source, double reading,
                                 std::optional<float> cameraSpo2, platform::foundation::Instant at);

} // namespace lumitra::lifecycle
