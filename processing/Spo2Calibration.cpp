/*
 * Maps a camera estimate onto the oximeter's scale along a line through one calibration pair. The
 * checked factory from() is the way in, since the constructor is private and tests nothing;
 * bestSlope() builds a trial calibration through it for each point and candidate slope.
 */
#include "processing/Spo2Calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumitra::processing {

Spo2Calibration::Spo2Calibration(double reading, double estimateAtReading, double slope)
    : reading_(reading), estimateAtReading_(estimateAtReading), slope_(slope)
{
}

std::optional<Spo2Calibration> Spo2Calibration::from(double reading, double estimateAtReading, double slope)
{
    // The range test is negated as a whole so that a NaN reading, which fails both comparisons, is
    // refused too.
    if (!(reading > 0.0 && reading <= 100.0) || !std::isfinite(estimateAtReading) || !std::isfinite(slope) ||
        slope <= 0.0)
        return std::nullopt;
    return Spo2Calibration(reading, estimateAtReading, slope);
}

double Spo2Calibration::apply(double estimate) const
{
    // With reading 97, estimate 94 at the reading and slope 1, a later 92 gives 95, while 99 gives
    // 102, cut to 100.
    return std::clamp(reading_ + slope_ * (estimate - estimateAtReading_), 0.0, 100.0);
}

std::optional<double> Spo2Calibration::bestSlope(std::span<const Spo2CalibrationPoint> points,
                                                 std::span<const double> candidates)
{
    std::optional<double> best;
    double bestError = std::numeric_limits<double>::infinity();
    for (const double slope : candidates) {
        double error = 0.0;
        int counted = 0;
        for (const auto& point : points) {
            const auto calibration = from(point.reading, point.estimateAtReading, slope);
            if (!calibration)
                continue;
            error += std::abs(calibration->apply(point.estimate) - point.reference);
            ++counted;
        }
        // An invalid candidate slope makes from() refuse all points, so it is passed over here.
        if (counted == 0)
            continue;
        error /= counted;
        if (error < bestError) {
            bestError = error;
            best = slope;
        }
    }
    return best;
}

} // namespace lumitra::processing
