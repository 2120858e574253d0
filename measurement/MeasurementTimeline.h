#pragma once

#include <vector>

namespace lumitra::measurement {

// What a measurement saw and decided over time, for drawing it afterwards.
// Times are the source's frame times, as in the report.
struct MeasurementTimeline {
    struct Frame {
        double seconds = 0.0;
        float red = 0, green = 0, blue = 0;
    };
    struct Estimate {
        double seconds = 0.0;
        float value = 0;
        bool accepted = false;
    };
    std::vector<Frame> frames;  // every frame delivered
    std::vector<double> beats;  // every beat found in the frames measured
    std::vector<Estimate> heartrate;
    std::vector<Estimate> spo2; // only estimates the method could make (above 0)
};

} // namespace lumitra::measurement
