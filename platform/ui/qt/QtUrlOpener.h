#pragma once

#include "platform/ui/UrlOpener.h"

#include <memory>

namespace lumitra::platform::ui {

class AlertPresenter;

// Opens web and mail addresses with the desktop's handler for them. Other
// schemes are refused (logged), so an address can never start a program.
// An address no program opened is told with `alerts` (without, only logged).
class QtUrlOpener final : public UrlOpener {
public:
    explicit QtUrlOpener(std::shared_ptr<AlertPresenter> alerts = nullptr) : alerts_(std::move(alerts)) {}
    void open(const std::string& address) override;
    static bool isOpenable(const std::string& address);

private:
    std::shared_ptr<AlertPresenter> alerts_;
};

} // namespace lumitra::platform::ui
