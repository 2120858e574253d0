#pragma once

#include <string>
#include <vector>

namespace lumitra::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string output; // standard output
};

// Runs a program with arguments (no shell) and collects its standard output.
ProcessResult runProcess(const std::vector<std::string>& arguments);

} // namespace lumitra::testing
