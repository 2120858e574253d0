#pragma once

#include "platform/ui/FileChooser.h"

#include <optional>
#include <string>
#include <vector>

namespace lumitra::testing {

// Answers the file dialogs for the test: keeps what was asked and gives
// `answer` (nullopt: the user cancelled), chosen under the filter
// `answerFilter`.
class FileChooserStandIn final : public platform::ui::FileChooser {
public:
    std::optional<Choice> choose(const Request& request) override
    {
        asked.push_back(request);
        if (!answer)
            return std::nullopt;
        return Choice{*answer, answerFilter};
    }
    std::vector<Request> asked;
    std::optional<std::string> answer;
    std::size_t answerFilter = 0;
};

} // namespace lumitra::testing
