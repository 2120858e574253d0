#pragma once

#include "measurement/MeasurementEvents.h"

#include <cstdio>
#include <functional>
#include <string>

namespace lumitra::measurement {
struct MeasurementRunOptions;
} // namespace lumitra::measurement

namespace lumitra::cli {

class LiveLine;

// What the screen would show right now, kept from a measurement's events
// for the live progress line: "  3.4 s  HR  72 [###.......]  SpO2  -- [..........]  measuring".
class MeasurementProgress {
public:
    explicit MeasurementProgress(std::function<void(const std::string& line)> draw);

    void onEvent(double seconds, const measurement::MeasurementEvent& event);
    // The clock moved on; the line is drawn again a tenth of a second after the last time.
    void onClock(double seconds);

private:
    void state(const char* name);
    void end(const char* name);
    void text(std::string& slot, std::string value);
    void publish();

    std::function<void(const std::string&)> draw_;
    double now_ = 0.0;
    double drawnAt_ = 0.0;
    bool ended_ = false;
    std::string state_;
    std::string heartrateText_ = "--";
    std::string spo2Text_ = "--";
    double heartrateProgress_ = 0.0;
    double spo2Progress_ = 0.0;
    std::string advice_; // what the frames say about the finger, or empty
};

// The measurement of `run` on the terminal: the progress of both sides on
// `progressLine`, drawn over, when there is one, and the messages where the
// app shows pop-ups on `messages` (null: none).
void showMeasurementOn(LiveLine* progressLine, std::FILE* messages, measurement::MeasurementRunOptions& run);

} // namespace lumitra::cli
