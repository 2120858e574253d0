/*
 * Names the machine, from LUMITRA_MACHINE or else from uname, and maps that name to a settings row
 * by exact, case-sensitive match.
 */
#include "tuning/DeviceModel.h"

#include <array>
#include <cstdlib>
#include <sys/utsname.h>
#include <utility>

namespace lumitra::tuning {
namespace {

// Keep the size equal to the number of entries: spare slots would hold empty strings, and an empty
// identifier would match one instead of falling back.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kDeviceRows{{
    {"iPhone3,1", "iphone4"},     {"iPhone3,2", "iphone4"},     {"iPhone3,3", "iphone4"},
    {"iPhone4,1", "iphone4s"},    {"iPhone4,2", "iphone4s"},    {"iPhone4,3", "iphone4s"},
    {"iPhone5,1", "iphone5"},     {"iPhone5,2", "iphone5"},     {"iPhone5,3", "iphone5"},
    {"iPhone5,4", "iphone5"},     {"iPhone6,1", "iphone5s"},    {"iPhone6,2", "iphone5s"},
    {"iPhone7,2", "iphone6"},     {"iPhone7,1", "iphone6plus"}, {"iPhone8,1", "iphone6s"},
    {"iPhone8,2", "iphone6splus"}, {"iPhone9,1", "iphone7"},    {"iPhone9,3", "iphone7"},
    {"iPhone9,2", "iphone7plus"}, {"iPhone9,4", "iphone7plus"},
}};

} // namespace

std::string hostMachineIdentifier()
{
    // A variable set to nothing still counts and gives an empty identifier.
    if (const char* fromEnvironment = std::getenv("LUMITRA_MACHINE"))
        return fromEnvironment;
    utsname info{};
    if (uname(&info) != 0)
        return {};
    return info.machine;
}

// Tells a real match from the fallback: iPhone7,2 and iPad4,1 both get "iphone6", but only the
// first is listed.
bool hasDeviceRowOfItsOwn(std::string_view identifier)
{
    for (const auto& entry : kDeviceRows)
        if (entry.first == identifier)
            return true;
    return false;
}

std::string deviceRowFor(std::string_view identifier)
{
    for (const auto& [machine, key] : kDeviceRows)
        if (machine == identifier)
            return std::string(key);
    return "iphone6";
}

} // namespace lumitra::tuning
