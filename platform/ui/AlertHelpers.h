#pragma once

#include <string>

namespace lumitra::platform::ui {
class AlertPresenter;

// A plain alert with one "OK" button. Note the order: message, then title.
// Without a presenter it is only logged.
void showOkAlert(const std::string& message, const std::string& title, AlertPresenter* presenter);

// A styled pop-up of type "warning", "info" or "error" (exact case) with a
// "Done" button, closing on a tap outside; any other type shows nothing.
void showAlertWithTitle(const std::string& title, const std::string& text, const std::string& type,
                        AlertPresenter* presenter);
} // namespace lumitra::platform::ui
