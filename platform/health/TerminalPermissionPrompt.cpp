/*
 * Answers the health store's permission questions, either with a fixed choice or by asking a
 * person. A fixed choice is used without touching a terminal; otherwise the streams given to the
 * constructor are asked, or else the controlling terminal, opened for the one request. The result
 * holds one answer per type in the order asked, or nothing at all when no full set of answers
 * could be had.
 */
#include "platform/health/TerminalPermissionPrompt.h"

#include "platform/health/HealthStore.h"
#include "platform/foundation/Log.h"

#include <cctype>
#include <string>

namespace lumitra::platform::health {

// A type without a display name of its own is shown by its identifier.
std::string healthTypeDisplayName(std::string_view identifier)
{
    if (identifier == kHeartRateType)
        return "Heart Rate";
    if (identifier == kOxygenSaturationType)
        return "Oxygen Saturation";
    return std::string(identifier);
}

// The match is exact, letter case included. An unknown text leaves choice as it was.
bool parseHealthChoice(std::string_view text, HealthChoice& choice)
{
    if (text == "ask")
        choice = HealthChoice::Ask;
    else if (text == "allow")
        choice = HealthChoice::Allow;
    else if (text == "deny")
        choice = HealthChoice::Deny;
    else
        return false;
    return true;
}

TerminalPermissionPrompt::TerminalPermissionPrompt(HealthChoice choice) : choice_(choice) {}

TerminalPermissionPrompt::TerminalPermissionPrompt(std::FILE* input, std::FILE* output)
    : choice_(HealthChoice::Ask), input_(input), output_(output)
{
}

std::optional<std::vector<bool>> TerminalPermissionPrompt::askToShare(const std::vector<std::string>& typeIdentifiers)
{
    if (choice_ != HealthChoice::Ask) {
        const bool allowed = choice_ == HealthChoice::Allow;
        for (const auto& identifier : typeIdentifiers)
            LUMITRA_DEBUG("Health store: writing %s %s (fixed answer)", healthTypeDisplayName(identifier).c_str(),
                         allowed ? "allowed" : "denied");
        return std::vector<bool>(typeIdentifiers.size(), allowed);
    }
    if (input_)
        return ask(input_, output_, typeIdentifiers);
    // Opened for reading and writing, since the questions and the answers use the same stream. The
    // "e" closes it in programs started by this process.
    std::FILE* terminal = std::fopen("/dev/tty", "r+e");
    if (!terminal) {
        LUMITRA_WARNING("No terminal to ask for health store permission; pass --health allow or --health deny");
        return std::nullopt;
    }
    auto answers = ask(terminal, terminal, typeIdentifiers);
    std::fclose(terminal);
    return answers;
}

std::optional<std::vector<bool>> TerminalPermissionPrompt::ask(std::FILE* input, std::FILE* output,
                                                               const std::vector<std::string>& typeIdentifiers)
{
    std::fputs("Lumitra would like to write to your health store.\n", output);
    std::vector<bool> answers;
    for (const auto& identifier : typeIdentifiers) {
        for (;;) {
            std::fprintf(output, "Allow writing %s? [y/n] ", healthTypeDisplayName(identifier).c_str());
            // The question does not end in a line break, so it could stay in the buffer while
            // fgets already waits for the answer.
            std::fflush(output);
            char line[128];
            // End of input or a read error drops the whole request, including answers already
            // given for earlier types.
            if (!std::fgets(line, sizeof line, input)) {
                std::fputs("\n", output);
                return std::nullopt;
            }
            // Blanks and the line break are removed and letters made lower case, so " Yes\n"
            // becomes "yes". An empty line matches neither answer and the question is repeated.
            // The casts matter because the character functions are undefined for negative values.
            std::string answer;
            for (const char* c = line; *c; ++c) {
                if (!std::isspace(static_cast<unsigned char>(*c)))
                    answer += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            }
            if (answer == "y" || answer == "yes") {
                answers.push_back(true);
                break;
            }
            if (answer == "n" || answer == "no") {
                answers.push_back(false);
                break;
            }
            std::fputs("Please answer y or n.\n", output);
        }
    }
    return answers;
}

} // namespace lumitra::platform::health
