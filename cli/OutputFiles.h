#pragma once

#include "cli/OptionTable.h"

#include <string>
#include <vector>

namespace lumitra::cli {

// A file a command is to write, as the user named it.
struct OutputFile {
    std::string path; // empty: the option was not given
    // What the file is ("a picture"), when standard output cannot take it;
    // none: "-" is standard output.
    const char* notForStandardOutput = nullptr;
};

// The rule for every file a command writes, asked before anything runs: an
// existing file (not a device such as /dev/null) is replaced only with
// `force`, and "-" stands for standard
// output where that makes sense. Refused with the exit code of bad usage, the
// file untouched.
Outcome refuseOutputFiles(const char* command, const std::vector<OutputFile>& files, bool force);

// The --force option of every command that writes a file.
Option forceOption(bool& force);

} // namespace lumitra::cli
