#pragma once

#include <functional>
#include <string_view>

namespace lumitra::platform::foundation {

// Lines printed to standard output (as opposed to log lines); safe from any
// thread. Tests redirect it to check what was printed.
class Console {
public:
    static void print(std::string_view line);
    // Where lines go from now on; nullptr: standard output again.
    static void setOutput(std::function<void(std::string_view line)> output);
};

} // namespace lumitra::platform::foundation
