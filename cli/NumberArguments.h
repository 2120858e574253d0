#pragma once

#include <cstdint>
#include <string>

namespace lumitra::cli {

// Whole-string number parsing for command-line values.
bool parseNumber(const std::string& text, double& value);
bool parseInteger(const std::string& text, long long& value);
// The --only value: "hr" keeps only the heart rate, "spo2" only SpO2.
bool parseOnlyChoice(const std::string& text, bool& runHeartrate, bool& runSpo2);
// "WIDTHxHEIGHT", both positive.
bool parseFrameSize(const std::string& text, int& width, int& height);

} // namespace lumitra::cli
