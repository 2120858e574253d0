/*
 * Decides which camera a calibration belongs to, looks up the stored one for a measurement, and
 * makes a new one from an oximeter reading and the camera's estimate. Saving and looking up both
 * go through Spo2CalibrationStore, keyed by the CalibrationSource. What is stored is the reading,
 * the estimate and the slope, and the calibration is built again from these three at each lookup.
 */
#include "lifecycle/CameraCalibration.h"

#include "history/UserDefaults.h"

#include <cmath>

namespace lumitra::lifecycle {

bool isCalibrationReading(double reading)
{
    // Both ends count, so 70.0 and 100.0 pass while 69.9 does not. NaN fails both comparisons and
    // gives false.
    return reading >= kLowestCalibrationReading && reading <= kHighestCalibrationReading;
}

std::optional<history::CalibrationSource> calibrationSourceFor(const capture::FrameSource& source)
{
    switch (source.kind) {
    case capture::FrameSource::Kind::Sample: return std::nullopt;
    case capture::FrameSource::Kind::Recording:
        if (source.recordingCameraName)
            return history::CalibrationSource::named(*source.recordingCameraName);
        return std::nullopt;
    case capture::FrameSource::Kind::MachineCamera: break;
    }
    // A machine camera that is gone or has an empty name gives no source, because the name is the
    // key a calibration is stored under.
    const auto camera = source.machineCamera();
    if (!camera || camera->localizedName().empty())
        return std::nullopt;
    return history::CalibrationSource::camera(camera->localizedName());
}

std::optional<processing::Spo2Calibration> spo2CalibrationFor(history::UserDefaults& defaults,
                                                              const std::optional<history::CalibrationSource>& source)
{
    if (!source)
        return std::nullopt;
    const auto stored = history::Spo2CalibrationStore(defaults).find(*source);
    if (!stored)
        return std::nullopt;
    return processing::Spo2Calibration::from(stored->reading, stored->cameraEstimate, stored->slope);
}

CalibrationOutcome calibrateSpo2(history::UserDefaults& defaults, const history::CalibrationSource& source, double reading,
                                 std::optional<float> cameraSpo2, platform::foundation::Instant at)
{
    CalibrationOutcome outcome;
    // The reading is checked first, so when both values are unusable the outcome is
    // ReadingOutOfRange.
    if (!std::isfinite(reading) || !isCalibrationReading(reading)) {
        outcome.failure = CalibrationFailure::ReadingOutOfRange;
        return outcome;
    }
    // The negated comparison also refuses NaN, which a plain `<= 0` test would let through. The
    // trial fit then makes sure these values give a calibration before they are saved, since
    // spo2CalibrationFor builds it from the same three.
    if (!cameraSpo2 || !(*cameraSpo2 > 0.0f) ||
        !processing::Spo2Calibration::from(reading, *cameraSpo2, processing::Spo2Calibration::kOffsetOnly)) {
        outcome.failure = CalibrationFailure::NoCameraSpo2;
        return outcome;
    }
    const history::StoredSpo2Calibration calibration{source, reading, static_cast<double>(*cameraSpo2),
                                                     processing::Spo2Calibration::kOffsetOnly, at};
    if (!history::Spo2CalibrationStore(defaults).save(calibration, outcome.problem)) {
        outcome.failure = CalibrationFailure::NotStored;
        return outcome;
    }
    outcome.stored = calibration;
    return outcome;
}

} // namespace lumitra::lifecycle
