#pragma once

#include "measurement/MeasurementTimeline.h"

#include <optional>
#include <string>

namespace lumitra::cli {

struct MeasurementPlotInput {
    const MeasurementTimeline& timeline;
    std::string title;
    std::optional<float> finalHeartrate;
    std::optional<float> finalSpo2;
    bool estimates = true; // false: the source was only replayed, nothing estimated
};

inline constexpr int kPlotWidth = 1200;
inline constexpr int kPlotHeight = 900;

// Called before anything runs: false, with the problem, when `path` cannot
// take a picture or this program cannot draw one. A program without Qt
// hands the whole command to the next program here, so nothing runs twice.
bool readyToPlotInto(const std::string& path, std::string& problem);

// Draws the colour trace with the beats found, and the estimates over time
// with the accepted ones filled, into a PNG of kPlotWidth x kPlotHeight.
bool drawMeasurementPlot(const std::string& path, const MeasurementPlotInput& input, std::string& problem);

} // namespace lumitra::cli
