#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::cli {

struct SharedOptions;

// What taking an argument did: nothing (go on) or the exit code the command
// ends with, after its message.
using Outcome = std::optional<int>;

// One option of a command: its names, the value it takes, its help line and
// where the value goes.
struct Option {
    // What a value option does when it is the last argument.
    enum class WhenMissing {
        NeedsValue, // "lumitra COMMAND: --video needs a FILE"
        TakeEmpty,  // it takes "" and complains as about a bad value
    };

    std::string_view names;     // "--rate", or "-o, --output"
    std::string_view valueName; // "HZ"; empty for a flag
    std::string_view help;      // one or more lines; empty: not in the help
    std::function<Outcome(const std::string& value)> take; // a flag takes ""
    WhenMissing whenMissing = WhenMissing::NeedsValue;
};

// The usage a command's --help prints: `before`, the options' help lines
// with their text starting at `column`, then `after`.
struct Usage {
    std::string_view before;
    std::string_view after = {};
    std::size_t column = 22;
};

// The arguments that are not options, such as files. False: not taken here,
// so it is an unknown option.
struct Operands {
    // Arguments starting with this are options, never operands; empty:
    // every argument the table has no option for is an operand.
    std::string_view optionPrefix = "--";
    std::function<bool(const std::string& operand)> take;
};

// Reads a command's arguments by its table of options: `--help` and `-h`
// print the usage (and the shared options when the command takes them),
// then the table's options, the shared ones and the operands are taken in
// that order; anything else is refused with the command's name.
class OptionTable {
public:
    OptionTable(const char* command, std::vector<Option> options);

    OptionTable& withUsage(Usage usage);
    OptionTable& withShared(SharedOptions& shared);
    OptionTable& withOperands(Operands operands);
    // Says what is wrong with an argument nothing takes, instead of calling
    // it an unknown option; gives the exit code.
    OptionTable& withRefusal(std::function<int(const std::string& arg)> refuse);

    // Takes the arguments from `first` on, in order; the exit code when one
    // ends the command (--help included).
    Outcome parse(const std::vector<std::string>& args, std::size_t first = 0) const;

    // The usage as --help prints it, the shared options' part included.
    std::string helpText() const;

private:
    const Option* find(std::string_view name) const;
    bool isOperand(const std::string& arg) const;
    Outcome takeValue(const Option& option, const std::vector<std::string>& args, std::size_t& index) const;
    std::string optionLines() const;
    // Every name an argument may be: the table's, --help, the shared options'.
    std::vector<std::string> knownNames() const;

    const char* command_;
    std::vector<Option> options_;
    std::optional<Usage> usage_;
    SharedOptions* shared_ = nullptr;
    std::optional<Operands> operands_;
    std::function<int(const std::string& arg)> refuse_;
};

// Where option values go, for the options that only keep what they are given.
std::function<Outcome(const std::string&)> setTrue(bool& flag);
std::function<Outcome(const std::string&)> keep(std::string& value);
std::function<Outcome(const std::string&)> keep(std::optional<std::string>& value);

// "lumitra COMMAND: unknown option 'ARG'" with the near miss among `known`
// (see NearMiss.h), or "unknown or extra argument" for what is no option,
// and where the help is; gives the exit code of bad usage.
int unknownOption(const char* command, const std::string& arg, const std::vector<std::string>& known = {});

// "a FILE" for a file's value name, else "a value (NAME)": what a value
// option needs, as the message of a missing one says it.
std::string neededValue(std::string_view valueName);

} // namespace lumitra::cli
