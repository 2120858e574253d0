// The `lumitra` command: dispatches to the registered subcommands.
#include "cli/Command.h"
#include "cli/SharedOptions.h"
#include "lifecycle/AppContext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printUsage(std::FILE* stream)
{
    std::fputs("usage: lumitra [--version] [--help] COMMAND [OPTIONS]\n\ncommands:\n", stream);
    for (const auto& command : lumitra::cli::commands())
        std::fprintf(stream, "  %-12s %s\n", command.name.c_str(), command.summary.c_str());
    std::fputs("\n'lumitra COMMAND --help' describes a command.\n", stream);
    std::fputs(lumitra::cli::kSharedOptionsHelp, stream);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace lumitra::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(stdout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::printf("lumitra %s\n", LUMITRA_VERSION);
        return kExitOk;
    }
    for (const auto& command : commands())
        if (command.name == args[0]) {
            lumitra::lifecycle::AppContext context;
            return command.run(context, std::vector<std::string>(args.begin() + 1, args.end()));
        }
    std::fprintf(stderr, "lumitra: unknown command '%s'\n\n", args[0].c_str());
    printUsage(stderr);
    return kExitUsage;
}
