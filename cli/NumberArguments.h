#pragma once

#include <cstdint>
#include <string>

namespace lumitra::cli {

// Whole-string number parsing for command-line values.
bool parseNumber(const std::string& text, double& value);
bool parseInteger(const std::string& text, long long& value);
// "WIDTHxHEIGHT", both positive.
bool parseFrameSize(const std::string& text, int& width, int& height);

} // namespace lumitra::cli
