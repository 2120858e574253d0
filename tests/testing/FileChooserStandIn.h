#pragma once

#include "platform/ui/FileChooser.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::testing {

// Answers the file dialogs for the test: keeps what was asked and gives
// `answer` (nullopt: the user cancelled).
class FileChooserStandIn final : public platform::ui::FileChooser {
public:
    std::optional<std::string> choose(const Request& request) override
    {
        asked.push_back(request);
        return answer;
    }
    std::vector<Request> asked;
    std::optional<std::string> answer;
};

} // namespace lumitra::testing
