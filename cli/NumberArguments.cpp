/*
 * Turns command-line text into numbers, sizes and choices, and returns false unless the whole text
 * fits. The frame size and the bounded number are built on the two plain parsers.
 */
#include "cli/NumberArguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace lumitra::cli {

bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // Rejects overflow such as 1e999 through errno, trailing text such as 12abc through end, and
    // inf and nan, which strtod accepts, through isfinite.
    return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(value);
}

bool parseNumberWithin(const std::string& text, double least, double most, double& value)
{
    double parsed = 0;
    if (!parseNumber(text, parsed) || parsed < least || parsed > most)
        return false;
    // Written only on success, whereas parseNumber may change its output and still fail.
    value = parsed;
    return true;
}

bool parseInteger(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

bool parseFrameSize(const std::string& text, int& width, int& height)
{
    // 640x480 splits into 640 and 480; 640x480x2 fails because 480x2 is no integer.
    const auto cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    long long w = 0, h = 0;
    if (!parseInteger(text.substr(0, cross), w) || !parseInteger(text.substr(cross + 1), h))
        return false;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseOnlyChoice(const std::string& text, bool& runHeartrate, bool& runSpo2)
{
    if (text == "hr")
        runSpo2 = false;
    else if (text == "spo2")
        runHeartrate = false;
    else
        return false;
    return true;
}

} // namespace lumitra::cli
