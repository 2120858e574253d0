/*
 * Packs a dotted version into one number that can be shown as the build, and fills in this build's
 * facts from the version macro.
 */
#include "support/ApplicationInfo.h"

#include <sstream>

namespace lumitra::support {

std::string ApplicationInfo::buildNumberOf(const std::string& version)
{
    std::istringstream in(version);
    long number = 0;
    std::string part;
    int parts = 0;
    while (parts < 3 && std::getline(in, part, '.')) {
        long value = 0;
        for (const char c : part) {
            // Reading a part stops at its first non-digit, so "3b" counts as 3.
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
        }
        number = number * 100 + value;
        ++parts;
    }
    // Missing parts count as 0: "2.1" gives 201, then 20100.
    for (; parts < 3; ++parts)
        number *= 100;
    return std::to_string(number);
}

ApplicationInfo ApplicationInfo::ofThisBuild()
{
    return ApplicationInfo{"Lumitra", LUMITRA_VERSION, buildNumberOf(LUMITRA_VERSION)};
}

} // namespace lumitra::support
