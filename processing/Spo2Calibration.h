#pragma once

#include <optional>
#include <span>

namespace lumitra::processing {

// A measurement made with a calibration reading beside it: what the camera
// estimated then and later, and what the oximeter read then and later.
struct Spo2CalibrationPoint {
    double reading = 0.0;           // the oximeter at the calibration
    double estimateAtReading = 0.0; // the camera at the calibration
    double estimate = 0.0;          // the camera later
    double reference = 0.0;         // the oximeter later
};

// One reading from a clip oximeter fixes the line through the camera's
// estimate taken at the same time; the line's slope is the same for
// everyone (1: the reading only corrects an offset). The camera's own
// estimate is left as it is: a calibration maps it, it does not replace it.
class Spo2Calibration {
public:
    static constexpr double kOffsetOnly = 1.0;

    // None unless the reading is a saturation (above 0, at most 100) and the
    // estimate and slope are finite; a slope of 0 or below would make the
    // value ignore the camera or run against it.
    static std::optional<Spo2Calibration> from(double reading, double estimateAtReading, double slope = kOffsetOnly);

    // The calibrated value of a later estimate, at most 100 and at least 0.
    double apply(double estimate) const;

    double reading() const { return reading_; }
    double estimateAtReading() const { return estimateAtReading_; }
    double slope() const { return slope_; }

    // The candidate slope whose calibrated values come closest to the
    // references (least mean absolute error; the first of equals); none
    // without points or candidates.
    static std::optional<double> bestSlope(std::span<const Spo2CalibrationPoint> points,
                                           std::span<const double> candidates);

private:
    Spo2Calibration(double reading, double estimateAtReading, double slope);

    double reading_;
    double estimateAtReading_;
    double slope_;
};

} // namespace lumitra::processing
