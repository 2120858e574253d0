#pragma once

#include <functional>
#include <mutex>
#include <string_view>

namespace lumitra::platform::foundation {

// Lines printed to standard output (as opposed to log lines); safe from any
// thread. A run's context owns one and hands it to what prints; tests
// redirect theirs to check what was printed.
class Console {
public:
    void print(std::string_view line);
    // Where lines go from now on; nullptr: standard output again.
    void setOutput(std::function<void(std::string_view line)> output);

private:
    std::mutex mutex_;
    std::function<void(std::string_view)> output_;
};

} // namespace lumitra::platform::foundation
