#include "cli/OutputFiles.h"

#include "cli/Command.h"
#include "cli/StandardStreams.h"

#include <filesystem>
#include <system_error>

namespace lumitra::cli {

Outcome refuseOutputFiles(const char* command, const std::vector<OutputFile>& files, bool force)
{
    for (const auto& [path, notForStandardOutput] : files) {
        if (path.empty())
            continue;
        if (isStandardStream(path)) {
            if (notForStandardOutput)
                return usageError(command, std::string(notForStandardOutput) +
                                               " cannot go to standard output ('-'); name a file for it");
            continue;
        }
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        if (status.type() == std::filesystem::file_type::directory)
            return usageError(command, path + " is a folder; name a file in it");
        if (!force && std::filesystem::exists(status))
            return usageError(command, path + " exists; pass --force to replace it");
    }
    return std::nullopt;
}

Option forceOption(bool& force) { return {"--force", "", "replace an output file that exists", setTrue(force)}; }

} // namespace lumitra::cli
