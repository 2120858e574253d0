#pragma once

#include <string>

namespace lumitra::platform::ui {

// Keeps the screen from dimming or locking while a measurement may run.
// The answer may come later; until then isInhibiting() is false.
class ScreenSaverInhibitor {
public:
    virtual ~ScreenSaverInhibitor() = default;
    virtual void inhibit(const std::string& applicationName, const std::string& reason) = 0;
    virtual bool isInhibiting() const = 0;
};

} // namespace lumitra::platform::ui
