#pragma once

#include "platform/health/HealthPermissionPrompt.h"

#include <cstdio>
#include <string_view>

namespace lumitra::platform::health {

enum class HealthChoice { Ask, Allow, Deny };

// Reads "ask", "allow" or "deny" (the --health values); false when unknown.
bool parseHealthChoice(std::string_view text, HealthChoice& choice);

// The command line's permission prompt: asks type by type on the terminal
// ("y" or "n"), or gives a fixed answer without asking.
class TerminalPermissionPrompt final : public HealthPermissionPrompt {
public:
    // Ask: on the controlling terminal (/dev/tty), whatever standard input is.
    explicit TerminalPermissionPrompt(HealthChoice choice = HealthChoice::Ask);
    // Asks on these streams, which stay the caller's.
    TerminalPermissionPrompt(std::FILE* input, std::FILE* output);

    std::optional<std::vector<bool>> askToShare(const std::vector<std::string>& typeIdentifiers) override;

private:
    std::optional<std::vector<bool>> ask(std::FILE* input, std::FILE* output,
                                         const std::vector<std::string>& typeIdentifiers);

    HealthChoice choice_;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};

} // namespace lumitra::platform::health
