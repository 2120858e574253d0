#pragma once

#include <memory>
#include <string>

namespace lumitra::platform::ui {

// Hands an address to the system, which opens it in the browser (or the
// store). Whether that worked is not reported back.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;
};

// Opens the address with `opener`; without one it is only logged.
void openUrl(UrlOpener* opener, const std::string& address);

} // namespace lumitra::platform::ui
