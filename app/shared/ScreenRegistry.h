#pragma once

#include "lifecycle/AppContext.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QString>

#include <functional>
#include <vector>

namespace lumitra::platform::ui {
class ScreenController;
} // namespace lumitra::platform::ui

namespace lumitra {


// The application's screens by name. Each screen's file registers its
// factory at start-up, so a screen built later only has to register
// itself; a factory makes its screen with the run's context.
class ScreenRegistry {
public:
    using Factory = std::function<platform::ui::ScreenController*(AppContext& context)>;

    static bool contains(const QString& identifier);
    // A new screen, or null when none is registered under the name.
    static platform::ui::ScreenController* instantiate(const QString& identifier, AppContext& context);
    static std::vector<QString> identifiers();
    // What a navigator makes its screens with: the registered ones, each
    // given `context`.
    static platform::ui::ScreenFactory factoryFor(AppContext& context);

private:
    friend struct ScreenRegistration;
    static void add(const QString& identifier, Factory factory);
};

struct ScreenRegistration {
    ScreenRegistration(const QString& identifier, ScreenRegistry::Factory factory);
};

} // namespace lumitra
