#include "cli/OutputFiles.h"

#include "cli/Command.h"
#include "cli/StandardStreams.h"
#include "exchange/StoreOverwrite.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace lumitra::cli {

Outcome refuseOutputFiles(const lifecycle::AppContext& context, const char* command, const std::vector<OutputFile>& files,
                          bool force)
{
    // A store first: --force must not let a file replace it.
    const auto stores = exchange::storeFilesIn(context.dataDirectory());
    for (const auto& file : files) {
        if (file.path.empty() || isStandardStream(file.path))
            continue;
        if (const auto overwritten = exchange::storeOverwrittenBy(stores, file.path)) {
            std::fprintf(stderr, "lumitra %s: %s\n", command, exchange::storeOverwriteMessage(file.path, *overwritten).c_str());
            return kExitUsage;
        }
    }
    for (const auto& [path, notForStandardOutput] : files) {
        if (path.empty())
            continue;
        if (isStandardStream(path)) {
            if (notForStandardOutput)
                return usageError(command, withValues(_("%1 cannot go to standard output ('-'); name a file for it"),
                                                      {_(notForStandardOutput)}));
            continue;
        }
        // Only a file is replaced; /dev/null or a pipe is written to, and a
        // folder is refused by the command that cannot write into it.
        std::error_code error;
        if (!force && std::filesystem::is_regular_file(path, error))
            return usageError(command, withValues(_("%1 exists; pass --force to replace it"), {path}));
    }
    return std::nullopt;
}

Option forceOption(bool& force) { return {"--force", "", N_("replace an output file that exists"), setTrue(force)}; }

} // namespace lumitra::cli
