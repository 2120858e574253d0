#pragma once

#include "processing/QualityGrade.h"

#include <string>

namespace lumitra::cli {

// "good", or "fair: the finger moved, the pulse was weak": the grade and
// what kept it from good, as the command line says them.
std::string gradeWithReasons(const processing::ResultQuality& quality);

// A grade's stored name ("good", "fair", "poor") in the user's words.
std::string gradeWord(std::string_view key);

} // namespace lumitra::cli
