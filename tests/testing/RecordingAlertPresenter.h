#pragma once

#include "platform/ui/AlertPresenter.h"

#include <string>
#include <vector>

namespace lumitra::testing {

// Keeps every alert it is asked to show, for tests to inspect and answer.
class RecordingAlertPresenter final : public platform::ui::AlertPresenter {
public:
    struct OkAlert {
        std::string message;
        std::string title;
    };

    void showOkAlert(const std::string& message, const std::string& title) override
    {
        okAlerts.push_back({message, title});
    }
    void showPopup(platform::ui::PopupRequest request) override { popups.push_back(std::move(request)); }

    std::vector<OkAlert> okAlerts;
    std::vector<platform::ui::PopupRequest> popups;
};

} // namespace lumitra::testing
