#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumitra {

// The hardware identifier: `uname`'s machine field, unless LUMITRA_MACHINE or
// an explicit override (the command line's --machine) names another, so that
// the phone rows of the tuning settings can be run on a desktop.
std::string machineIdentifier();
void setMachineIdentifierOverride(std::optional<std::string> identifier);

// The lower-case device model key for a machine identifier ("iPhone7,2"
// gives "iphone6"); every identifier not in the phone table gives "iphone6".
std::string deviceModelKeyFor(std::string_view identifier);
// Whether the identifier is one of the phone table's, with a row of its own.
bool isKnownPhoneModel(std::string_view identifier);

} // namespace lumitra
