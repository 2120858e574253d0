/*
 * Stops a command before it writes over one of the data folder's stores. The stores are listed
 * once from the context's current data folder, and the first file that matches one is reported and
 * ends the check, leaving later files unexamined.
 */
#include "cli/OutputFileRule.h"

#include "cli/Command.h"
#include "exchange/StoreOverwrite.h"
#include "lifecycle/AppContext.h"

#include <cstdio>

namespace lumitra::cli {

Outcome refuseStoreFiles(const lifecycle::AppContext& context, const char* command,
                         const std::vector<std::filesystem::path>& files)
{
    const auto stores = exchange::storeFilesIn(context.dataDirectory());
    for (const auto& file : files) {
        if (file.empty())
            continue;
        if (const auto overwritten = exchange::storeOverwrittenBy(stores, file))
        {
            std::fprintf(stderr, "lumitra %s: %s\n", command, exchange::storeOverwriteMessage(file, *overwritten).c_str());
            return kExitUsage;
        }
    }
    return std::nullopt;
}

} // namespace lumitra::cli
