#pragma once

#include "history/MeasurementDetail.h"
#include "history/MeasurementRecord.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace lumitra::testing {

// The detail a measurement of a steady 72 a minute at 30 frames a second
// hands over: a 16-second window of 128 pulse points, its beats, a rate
// settling from 75 to 72, and variability figures.
inline history::MeasurementDetail steadyPulseDetail(double frameRate = 30.0)
{
    history::MeasurementDetail detail;
    detail.frameRate = frameRate;
    detail.pulseSeconds = 16.0;
    constexpr int kPoints = 128;
    for (int i = 0; i < kPoints; ++i) {
        const double t = detail.pulseSeconds * i / kPoints;
        detail.pulse.push_back(static_cast<float>(180.0 + 2.0 * std::sin(2 * std::numbers::pi * 1.2 * t)));
    }
    for (double beat = 0.2; beat < detail.pulseSeconds; beat += 60.0 / 72.0)
        detail.beats.push_back(static_cast<float>(beat));
    for (int i = 0; i < 10; ++i)
        detail.heartrates.push_back({static_cast<float>(17 + i), static_cast<float>(75 - std::min(i, 3))});
    detail.sdnn = 42.5;
    detail.rmssd = 31.25;
    detail.variabilityIntervals = 24;
    return detail;
}

inline history::MeasurementRecord withDetail(history::MeasurementRecord record, history::MeasurementDetail detail)
{
    record.detail = std::make_shared<const history::MeasurementDetail>(std::move(detail));
    return record;
}

} // namespace lumitra::testing
