#pragma once

namespace lumitra::Utils {

// Whether mail can be written here: a mail composer is installed and it can
// send.
bool isEmailConfiguredOnDevice();

} // namespace lumitra::Utils
