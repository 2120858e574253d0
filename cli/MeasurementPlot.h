#pragma once

#include "measurement/MeasurementTimeline.h"

#include <optional>
#include <string>

namespace lumitra::cli {

struct MeasurementPlotInput {
    const measurement::MeasurementTimeline& timeline;
    std::string title;
    std::optional<float> finalHeartrate;
    std::optional<float> finalSpo2;
    bool estimates = true; // false: the source was only replayed, nothing estimated
};

inline constexpr int kPlotWidth = 1200;
inline constexpr int kPlotHeight = 900;

// Draws the colour trace with the beats found, and the estimates over time
// with the accepted ones filled, into the bytes of a PNG of kPlotWidth x
// kPlotHeight. In the drawing module.
bool drawMeasurementPlot(const MeasurementPlotInput& input, std::string& png, std::string& problem);

} // namespace lumitra::cli
