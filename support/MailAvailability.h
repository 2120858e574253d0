#pragma once

namespace lumitra::Utils {

// Whether mail can be composed and handed on here: the installed mail
// composer says it can send. False while no composer is installed.
bool isEmailConfiguredOnDevice();

} // namespace lumitra::Utils
