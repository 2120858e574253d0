#pragma once

#include "platform/ui/AlertPresenter.h"

#include <cstdio>

namespace lumitra::platform::queue {
class MainQueue;
} // namespace lumitra::platform::queue

namespace lumitra::platform::ui {


// Alerts on a terminal: title and text on standard error (or nowhere, for
// quiet runs). A waiting pop-up shows its countdown and closes itself after
// its duration on the main queue, then runs its action; the others close at
// once, as nobody can tap them.
class ConsoleAlertPresenter final : public AlertPresenter {
public:
    // `stream` null: nothing is printed, but waiting pop-ups still close.
    ConsoleAlertPresenter(queue::MainQueue& queue, std::FILE* stream = stderr);

    void showOkAlert(const std::string& message, const std::string& title) override;
    void showPopup(PopupRequest request) override;

private:
    void print(const std::string& title, const std::string& text) const;

    queue::MainQueue& queue_;
    std::FILE* stream_;
};

} // namespace lumitra::platform::ui
