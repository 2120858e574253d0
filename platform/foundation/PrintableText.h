#pragma once

#include <string>
#include <string_view>

namespace lumitra::platform::foundation {

// The text with every control character written as an escape (\n, \t,
// \x1b, ...), so that a quote of a file's contents in a message cannot move
// the cursor, recolour the terminal or start a new line.
std::string printable(std::string_view text);

} // namespace lumitra::platform::foundation
