#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumitra::platform::health {

// Asks the user whether Lumitra may write some kinds of health data: the
// desktop's counterpart of the phone's permission sheet. The app shows a
// sheet; the command line asks on the terminal or takes a fixed answer.
class HealthPermissionPrompt {
public:
    virtual ~HealthPermissionPrompt() = default;
    // One answer per type identifier (true: allowed); nullopt when the user
    // gave no answer (closed the sheet, no terminal). May block; it is called
    // on the health store's own thread.
    virtual std::optional<std::vector<bool>> askToShare(const std::vector<std::string>& typeIdentifiers) = 0;
};

// "Heart Rate", "Oxygen Saturation"; the identifier itself for other types.
std::string healthTypeDisplayName(std::string_view identifier);

} // namespace lumitra::platform::health
