#pragma once

#include "cli/OptionTable.h"

#include <string>
#include <vector>

namespace lumitra::lifecycle {
class AppContext;
}

namespace lumitra::cli {

// A file a command is to write, as the user named it.
struct OutputFile {
    std::string path; // empty: the option was not given
    // What the file is ("a picture"), when standard output cannot take it;
    // none: "-" is standard output.
    const char* notForStandardOutput = nullptr;
};

// The one rule for every file a command writes, asked once its shared options
// (the data folder among them) are applied and before anything runs. Refused
// with the exit code of bad usage, the file untouched: a file that is one of
// the data folder's stores or their side files, even with `force`, so no
// picture or export can overwrite the history; an existing file (not a device
// such as /dev/null) without `force`; "-" for a file that standard output
// cannot take.
Outcome refuseOutputFiles(const lifecycle::AppContext& context, const char* command, const std::vector<OutputFile>& files,
                          bool force);

// The --force option of every command that writes a file.
Option forceOption(bool& force);

} // namespace lumitra::cli
