#pragma once

#include "platform/ui/NavigationBarTint.h"

#include <QObject>

namespace lumitra {

// The navigation bars' tint as the health store sets it: from any thread,
// applied on the GUI thread (create it there).
class QtNavigationBarTint final : public NavigationBarTint {
public:
    QtNavigationBarTint();
    void setTintColor(std::optional<TintColor> colour) override;

private:
    QObject context_; // lives on the GUI thread
};

} // namespace lumitra
