#pragma once

#include <string>
#include <string_view>

namespace lumitra::support {

// The marketing name of a machine identifier ("iPhone9,1" gives
// "iPhone 7"), as the feedback mail names the device. Every identifier
// outside the table, the simulators' "i386" and "x86_64" among them, gives
// "Simulator".
std::string modelNameForMachineIdentifier(std::string_view identifier);

} // namespace lumitra::support
