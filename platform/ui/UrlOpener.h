#pragma once

#include <memory>
#include <string>

namespace lumitra {

// Hands an address to the system, which opens it in the browser (or the
// store). Whether that worked is not reported back.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;
};

// The opener the screens use; none until the application installs one.
UrlOpener* defaultUrlOpener();
void setDefaultUrlOpener(std::shared_ptr<UrlOpener> opener);

// Opens the address with the default opener; without one it is only logged.
void openUrl(const std::string& address);

} // namespace lumitra
