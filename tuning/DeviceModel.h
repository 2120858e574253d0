#pragma once

#include <string>
#include <string_view>

namespace lumitra::tuning {

// The hardware identifier of this machine: `uname`'s machine field, unless
// LUMITRA_MACHINE names another, so that the phone rows of the tuning
// settings can be run on a desktop. A run may choose one of its own
// (--machine), held by its AppContext.
std::string hostMachineIdentifier();

// The device row of the tuning resources ("iPhoneModel") that serves a
// machine identifier ("iPhone7,2" gives "iphone6"); every identifier the
// table of phone identifiers does not list gives "iphone6".
std::string deviceRowFor(std::string_view identifier);
// Whether the identifier is one the table lists, with a row of its own.
bool hasDeviceRowOfItsOwn(std::string_view identifier);

} // namespace lumitra::tuning
