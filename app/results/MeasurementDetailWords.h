#pragma once

#include "history/MeasurementRecord.h"

#include <string>

namespace lumitra::app {

// The words of a measurement's detail, for the results screen and the
// command line alike.
namespace MeasurementDetailWords {

// What a grade concern ("moved", ...) says; empty for a name this version
// does not know.
std::string concern(const std::string& name);
// The grade and why: "fair: the finger moved"; "good: a regular pulse,
// steady and clearly lit"; empty without a grade.
std::string grade(const history::MeasurementRecord& record);
// SDNN and RMSSD with what they rest on, or why there are none; empty
// without a detail.
std::string variability(const history::MeasurementRecord& record);

} // namespace MeasurementDetailWords
} // namespace lumitra::app
