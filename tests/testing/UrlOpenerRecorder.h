#pragma once

#include "platform/ui/UrlOpener.h"

#include <string>
#include <vector>

namespace lumitra::testing {

// Keeps the addresses the screens ask the system to open.
class UrlOpenerRecorder final : public platform::ui::UrlOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

} // namespace lumitra::testing
