#pragma once

#include "lifecycle/AppContext.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace lumitra::platform::ui {
class ScreenController;
} // namespace lumitra::platform::ui

namespace lumitra::app {


// Screens by name, each made by its factory with the run's context.
class ScreenRegistry {
public:
    using Factory = std::function<platform::ui::ScreenController*(lifecycle::AppContext& context)>;

    void add(const QString& identifier, Factory factory);
    bool contains(const QString& identifier) const;
    // A new screen, or null when none is registered under the name.
    platform::ui::ScreenController* instantiate(const QString& identifier, lifecycle::AppContext& context) const;
    std::vector<QString> identifiers() const;
    // What a navigator makes its screens with: these, each given `context`.
    platform::ui::ScreenFactory factoryFor(lifecycle::AppContext& context) const;

private:
    std::map<QString, Factory> factories_;
};

// Every screen of the application. The table is written where the screen
// families are wired into the application (app/ApplicationScreens.cpp).
ScreenRegistry applicationScreens();

} // namespace lumitra::app
