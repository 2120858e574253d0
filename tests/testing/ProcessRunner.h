#pragma once

#include <string>
#include <vector>

namespace lumitra::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs a program with arguments (no shell), standard input from /dev/null,
// and collects what it prints.
ProcessResult runProcess(const std::vector<std::string>& arguments);

} // namespace lumitra::testing
