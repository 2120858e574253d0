#pragma once

#include "cli/OptionTable.h"

#include <filesystem>
#include <vector>

namespace lumitra::lifecycle {
class AppContext;
}

namespace lumitra::cli {

// The one rule for every file a command writes, asked once its shared options
// (the data folder among them) are applied and before anything runs: a file
// that is one of the data folder's stores or their side files is refused with
// the exit code of bad usage, so no picture or export can overwrite the
// history. Empty paths stand for options not given.
Outcome refuseStoreFiles(const lifecycle::AppContext& context, const char* command,
                         const std::vector<std::filesystem::path>& files);

} // namespace lumitra::cli
