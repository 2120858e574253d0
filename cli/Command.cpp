/*
 * Keeps the list of subcommands that registrations fill, sorted by name again after each
 * insertion, and prints usage errors in one shared form.
 */
#include "cli/Command.h"
#include "platform/foundation/Translation.h"

#include <algorithm>
#include <cstdio>

namespace lumitra::cli {
namespace {
std::vector<Command>& registry()
{
    // Built on first use, so a registration in another file can run before or after this file's
    // static initialisation.
    static std::vector<Command> list;
    return list;
}
} // namespace

const std::vector<Command>& commands() { return registry(); }

CommandRegistration::CommandRegistration(Command command)
{
    auto& list = registry();
    list.push_back(std::move(command));
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
}

int usageError(const char* command, const std::string& message)
{
    std::fprintf(stderr, "lumitra %s: %s\n%s\n", command, message.c_str(),
                 withValues(_("(see 'lumitra %1 --help')"), {command}).c_str());
    return kExitUsage;
}

} // namespace lumitra::cli
