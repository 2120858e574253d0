#pragma once
#include "platform/foundation/Translation.h"

#include <cstdint>
#include <string>

namespace lumitra::cli {

// The widest ranges a duration or a frame rate may take on the command line:
// beyond them a conversion to clock ticks or frame counts would overflow.
constexpr double kLongestSeconds = 86400.0;
constexpr double kLowestRate = 1.0;
constexpr double kHighestRate = 1000.0;
constexpr const char* kRateRange = N_("from 1 to 1000");
constexpr const char* kSecondsRange = N_("from 0 to 86400");

// Whole-string number parsing for command-line values.
bool parseNumber(const std::string& text, double& value);
bool parseInteger(const std::string& text, long long& value);
// A number from `least` to `most`, both included; `value` is left alone otherwise.
bool parseNumberWithin(const std::string& text, double least, double most, double& value);
// The --only value: "hr" keeps only the heart rate, "spo2" only SpO2.
bool parseOnlyChoice(const std::string& text, bool& runHeartrate, bool& runSpo2);
// "WIDTHxHEIGHT", both positive.
bool parseFrameSize(const std::string& text, int& width, int& height);

} // namespace lumitra::cli
