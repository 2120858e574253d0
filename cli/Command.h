#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::cli {

// One subcommand of `lumitra`. Each command's file registers itself with a
// static CommandRegistration, so adding a command touches no other file.
struct Command {
    std::string name;
    std::string summary;
    // Receives the run's context and the arguments after the command's name;
    // returns the exit code.
    std::function<int(lifecycle::AppContext& context, const std::vector<std::string>& args)> run;
};

const std::vector<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Exit codes shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// "lumitra <command>: <message>" and where the help is, on standard error;
// returns kExitUsage.
int usageError(const char* command, const std::string& message);

} // namespace lumitra::cli
