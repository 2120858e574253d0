#pragma once

#include "platform/foundation/Translation.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::cli {

constexpr const char* kSharedOptionsHelp = N_(
    "\n"
    "shared options:\n"
    "  --data-dir DIR   keep the user's data in DIR (default: LUMITRA_DATA_DIR,\n"
    "                   else ~/.local/share/lumitra)\n"
    "  --settings DIR   read the tuning settings from DIR\n"
    "  --machine ID     use the tuning row of machine identifier ID\n"
    "  --verbose        print debug log lines\n");

// Loads the tuning settings into the context's; when a file cannot be used, says which and why
// on standard error and gives the exit code of bad input.
std::optional<int> loadTuningSettings(lifecycle::AppContext& context, const char* command);

// The flags every subcommand takes.
struct SharedOptions {
    static constexpr size_t kError = static_cast<size_t>(-1);

    std::optional<std::string> dataDirectory;
    std::optional<std::string> settingsDirectory;
    std::optional<std::string> machine;
    bool verbose = false;

    // Reads the shared flag at args[index]: the number of arguments it took,
    // 0 when args[index] is not a shared flag, kError (after a message) when
    // its value is missing.
    size_t parse(const std::vector<std::string>& args, size_t index);
    // Puts the options into force: log routing and level, settings folder,
    // machine, data folder (the context's).
    void apply(lifecycle::AppContext& context) const;
};

} // namespace lumitra::cli
