#pragma once

#include "measurement/MeasurementEvents.h"
#include "processing/PulseCheck.h"

namespace lumitra::app {

// The measurement screen's words for what the frames show on the lens: the
// status line's few words, and the instruction under the gauges that says
// what to do about it.
struct SignalAdviceText {
    const char* status;
    const char* instruction;
};

SignalAdviceText signalAdviceText(processing::PulseCheck check);

// Why a stored result has no SpO2; null for any other end.
const char* spo2GivenUpText(measurement::MeasurementEnd end);

// Why a measurement takes no SpO2 although it was selected, and what to do:
// under the SpO2 gauge, and on the status line of its result.
struct Spo2WithheldText {
    const char* gauge;
    const char* status;
};
Spo2WithheldText spo2WithheldText(processing::Spo2Withheld reason);

} // namespace lumitra::app
