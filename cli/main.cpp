// The `lumitra` command: dispatches to the registered subcommands.
#include "cli/Command.h"
#include "cli/NearMiss.h"
#include "cli/SharedOptions.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Translation.h"

#include <cstdio>
#include <string>
#include <vector>

using lumitra::_;
using lumitra::withValues;

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when the
// usage follows a mistake.
void printUsage(std::FILE* stream)
{
    std::fputs(_("usage: lumitra [--version] [--help] COMMAND [OPTIONS]\n\ncommands:\n"), stream);
    // Names are padded to 12 columns; a longer one is not cut but pushes its summary to the right.
    for (const auto& command : lumitra::cli::commands())
        std::fprintf(stream, "  %-12s %s\n", command.name.c_str(), _(command.summary.c_str()));
    std::fputs(_("\n'lumitra help COMMAND' describes a command.\n"), stream);
    std::fputs(_(lumitra::cli::kSharedOptionsHelp), stream);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace lumitra::cli;
    // Must come before the first text is looked up with _(), the usage included.
    lumitra::platform::foundation::useMessageCatalogue();
    // The program's own name is left out, so args[0] is the command or a top-level flag.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return kExitUsage;
    }
    const bool helpAsked = args[0] == "--help" || args[0] == "-h" || args[0] == "help";
    if (helpAsked && args.size() == 1) {
        printUsage(stdout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::printf("lumitra %s\n", LUMITRA_VERSION);
        return kExitOk;
    }
    // `lumitra help COMMAND` is `lumitra COMMAND --help`.
    const std::string& name = helpAsked ? args[1] : args[0];
    // `lumitra synth -o a.mp4` hands the command {"-o", "a.mp4"}.
    std::vector<std::string> commandArgs(args.begin() + 1, args.end());
    // Whatever follows the command is dropped: `lumitra help synth --hr 60` runs synth with --help
    // alone.
    if (helpAsked)
        commandArgs = {"--help"};
    std::vector<std::string> names;
    for (const auto& command : commands()) {
        if (command.name == name) {
            // Made only for a command that was found, and alive until its run() returns.
            lumitra::lifecycle::AppContext context;
            return command.run(context, commandArgs);
        }
        // Collected during the search, so the list is complete when no command matched and
        // didYouMean needs it.
        names.push_back(command.name);
    }
    std::fprintf(stderr, "lumitra: %s\n\n",
                 withValues(_("unknown command '%1'%2"), {name, didYouMean(name, names)}).c_str());
    printUsage(stderr);
    return kExitUsage;
}
