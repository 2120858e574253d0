/*
 * Looks a machine identifier up in a fixed table and returns the name beside it, or a fallback
 * name when no row matches.
 */
#include "support/DeviceModelName.h"

#include <utility>

namespace lumitra::support {
namespace {

// The names cannot be worked out from the numbers: "iPhone9,1" is an iPhone 7, and "iPhone7,2" is
// an iPhone 6 while "iPhone7,1" is the Plus. Several identifiers may share a name, but each
// identifier has one row. The array takes its size from the rows, so a new one needs no other
// change, and the views point at string literals, which last for the whole run.
constexpr std::pair<std::string_view, std::string_view> kModelNames[] = {
    {"iPhone3,1", "iPhone 4"},        {"iPhone3,2", "iPhone 4"},        {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},       {"iPhone4,2", "iPhone 4S"},       {"iPhone4,3", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},        {"iPhone5,2", "iPhone 5"},        {"iPhone5,3", "iPhone 5C"},
    {"iPhone5,4", "iPhone 5C"},       {"iPhone6,1", "iPhone 5S"},       {"iPhone6,2", "iPhone 5S"},
    {"iPhone7,2", "iPhone 6"},        {"iPhone7,1", "iPhone 6 Plus"},   {"iPhone8,1", "iPhone 6S"},
    {"iPhone8,2", "iPhone 6S Plus"},  {"iPhone9,1", "iPhone 7"},        {"iPhone9,3", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"},   {"iPhone9,4", "iPhone 7 Plus"},   {"iPad1,1", "iPad 1"},
    {"iPad2,1", "iPad 2"},            {"iPad2,2", "iPad 2"},            {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},            {"iPad2,5", "iPad Mini"},         {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini"},         {"iPad3,1", "iPad 3"},            {"iPad3,2", "iPad 3"},
    {"iPad3,3", "iPad 3"},            {"iPad3,4", "iPad 4"},            {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},            {"iPad4,1", "iPad Air"},          {"iPad4,2", "iPad Air"},
    {"iPad4,3", "iPad Air"},          {"iPad4,4", "iPad Mini 2"},       {"iPad4,5", "iPad Mini 2"},
    {"iPad4,6", "iPad Mini 2"},       {"iPad4,7", "iPad Mini 3"},       {"iPad4,8", "iPad Mini 3"},
    {"iPad4,9", "iPad Mini 3"},       {"iPad5,1", "iPad Mini 4"},       {"iPad5,2", "iPad Mini 4"},
    {"iPad5,3", "iPad Air 2"},        {"iPad5,4", "iPad Air 2"},        {"iPad6,7", "iPad Pro"},
    {"iPad6,8", "iPad Pro"},          {"iPod1,1", "iPod Touch 1st Gen"}, {"iPod2,1", "iPod Touch 2nd Gen"},
    {"iPod3,1", "iPod Touch 3rd Gen"}, {"iPod4,1", "iPod Touch 4th Gen"}, {"iPod5,1", "iPod Touch 5th Gen"},
    {"iPod7,1", "iPod Touch 6th Gen"},
};

} // namespace

std::string modelNameForMachineIdentifier(std::string_view identifier)
{
    // The whole identifier must match, case and comma included: "iPhone8,2" finds "iPhone 6S
    // Plus", while "iPhone8" finds nothing. Rows need no particular order, as they are tried one
    // by one.
    for (const auto& [machine, name] : kModelNames)
        if (machine == identifier)
            return std::string(name);
    return "Simulator";
}

} // namespace lumitra::support
