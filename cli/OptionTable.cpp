/*
 * Walks a command's arguments from left to right and hands each to the first taker: help, the
 * table's own options, the shared options, then the operands. A taker returns an Outcome, and the
 * first one holding an exit code ends the walk. The with... methods must be called before parse,
 * since they decide which takers exist and what the help and the near-miss suggestions include.
 * Values are written through references held by the take functions, so those variables must
 * outlive the table's use.
 */
#include "cli/OptionTable.h"

#include "cli/Command.h"
#include "cli/NearMiss.h"
#include "cli/SharedOptions.h"
#include "platform/foundation/Translation.h"

#include <algorithm>

namespace lumitra::cli {
namespace {

// "-o, --output" as {"-o", "--output"}.
std::vector<std::string_view> namesOf(std::string_view names)
{
    std::vector<std::string_view> each;
    while (!names.empty()) {
        const auto comma = names.find(", ");
        // Without a comma, npos as the length takes the whole rest. The views point into the given
        // text and own nothing.
        each.push_back(names.substr(0, comma));
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    }
    return each;
}

bool hasName(std::string_view names, std::string_view name)
{
    const auto each = namesOf(names);
    return std::find(each.begin(), each.end(), name) != each.end();
}

} // namespace

OptionTable::OptionTable(const char* command, std::vector<Option> options)
    : command_(command), options_(std::move(options))
{
}

OptionTable& OptionTable::withUsage(Usage usage)
{
    usage_ = usage;
    return *this;
}

OptionTable& OptionTable::withShared(SharedOptions& shared)
{
    // Only the address is kept: the shared options must still exist when parse runs, which fills
    // them in.
    shared_ = &shared;
    return *this;
}

OptionTable& OptionTable::withOperands(Operands operands)
{
    operands_ = std::move(operands);
    return *this;
}

OptionTable& OptionTable::withRefusal(std::function<int(const std::string& arg)> refuse)
{
    refuse_ = std::move(refuse);
    return *this;
}

bool OptionTable::isOperand(const std::string& arg) const
{
    // Reads operands_ unchecked, so parse tests that it is set first.
    const std::string_view prefix = operands_->optionPrefix;
    // "-" alone is standard input or output, never an option.
    return prefix.empty() || arg == "-" || !arg.starts_with(prefix);
}

const Option* OptionTable::find(std::string_view name) const
{
    for (const auto& option : options_)
        if (hasName(option.names, name))
            return &option;
    return nullptr;
}

Outcome OptionTable::takeValue(const Option& option, const std::vector<std::string>& args, std::size_t& index) const
{
    // Advancing the caller's index makes parse skip the value. Whatever follows is taken, even a
    // text with dashes: an option taking a value followed by "--help" receives "--help" as its
    // value.
    if (index + 1 < args.size())
        return option.take(args[++index]);
    if (option.whenMissing == Option::WhenMissing::TakeEmpty)
        return option.take(std::string());
    return usageError(command_, withValues(_("%1 needs %2"), {args[index], neededValue(option.valueName)}));
}

Outcome OptionTable::parse(const std::vector<std::string>& args, std::size_t first) const
{
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help is answered when the walk reaches it, so a bad argument before it is reported
        // instead.
        if (usage_ && (arg == "--help" || arg == "-h")) {
            std::fputs(helpText().c_str(), stdout);
            return kExitOk;
        }
        if (const Option* option = find(arg)) {
            const Outcome outcome = option->valueName.empty() ? option->take(std::string()) : takeValue(*option, args, i);
            if (outcome)
                return outcome;
            continue;
        }
        if (shared_) {
            const std::size_t taken = shared_->parse(args, i);
            // Tested before the count is used, because kError is a result and not a number of
            // arguments.
            if (taken == SharedOptions::kError)
                return kExitUsage;
            if (taken > 0) {
                // The loop adds one itself: for "--machine ID" taken is 2, so i moves by 1 here
                // and by 1 there.
                i += taken - 1;
                continue;
            }
        }
        // An operand that take turns down falls through to the refusal below.
        if (operands_ && isOperand(arg) && operands_->take(arg))
            continue;
        return refuse_ ? refuse_(arg) : unknownOption(command_, arg, knownNames());
    }
    return std::nullopt;
}

std::vector<std::string> OptionTable::knownNames() const
{
    std::vector<std::string> names;
    for (const auto& option : options_)
        for (const auto name : namesOf(option.names))
            names.emplace_back(name);
    if (usage_)
        names.emplace_back("--help");
    if (shared_)
        names.insert(names.end(), {"--data-dir", "--settings", "--machine", "--verbose"});
    return names;
}

std::string OptionTable::optionLines() const
{
    // A table without usage prints no option lines; 0 merely stands in for the column.
    const std::size_t column = usage_ ? usage_->column : 0;
    std::string lines;
    for (const auto& option : options_) {
        if (option.help.empty())
            continue;
        std::string line = "  " + std::string(option.names);
        if (!option.valueName.empty())
            line += " " + std::string(_(std::string(option.valueName).c_str()));
        // With column 22, "  --rate HZ" (11 characters) is padded to 22. A name too long for the
        // column still gets one space before its help, and is never cut.
        line.resize(std::max(column, line.size() + 1), ' ');
        const std::string translatedHelp = _(std::string(option.help).c_str());
        // The view reads from translatedHelp, which therefore has to stay alive through the loop.
        std::string_view help = translatedHelp;
        for (;;) {
            const auto end = help.find('\n');
            lines += line + std::string(help.substr(0, end)) + "\n";
            if (end == std::string_view::npos)
                break;
            help.remove_prefix(end + 1);
            // Further help lines start with blanks in place of the name.
            line.assign(column, ' ');
        }
    }
    return lines;
}

std::string OptionTable::helpText() const
{
    std::string text;
    if (usage_)
        text = _(std::string(usage_->before).c_str()) + optionLines() + _(std::string(usage_->after).c_str());
    if (shared_)
        text += _(kSharedOptionsHelp);
    return text;
}

std::function<Outcome(const std::string&)> setTrue(bool& flag)
{
    return [&flag](const std::string&) -> Outcome {
        flag = true;
        return std::nullopt;
    };
}

std::function<Outcome(const std::string&)> keep(std::string& value)
{
    return [&value](const std::string& given) -> Outcome {
        value = given;
        return std::nullopt;
    };
}

std::function<Outcome(const std::string&)> keep(std::optional<std::string>& value)
{
    // The optional stays empty unless the option is given, so a given "" can be told from no
    // option at all. A repeated option overwrites the earlier value.
    return [&value](const std::string& given) -> Outcome {
        value = given;
        return std::nullopt;
    };
}

int unknownOption(const char* command, const std::string& arg, const std::vector<std::string>& known)
{
    // "-" alone counts as an argument here, as it does in isOperand, and gets no suggestion.
    if (!arg.starts_with("-") || arg == "-")
        return usageError(command, withValues(_("unknown or extra argument '%1'"), {arg}));
    return usageError(command, withValues(_("unknown option '%1'%2"), {arg, didYouMean(arg, known)}));
}

std::string neededValue(std::string_view valueName)
{
    // The prefix test also covers longer names that begin with FILE; "HZ" becomes "a value (HZ)".
    if (valueName.starts_with("FILE") || valueName == "OUT")
        return _("a FILE");
    return withValues(_("a value (%1)"), {_(std::string(valueName).c_str())});
}

} // namespace lumitra::cli
