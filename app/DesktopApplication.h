#pragma once

#include "app/DesktopPlatform.h"
#include "lifecycle/AppDelegate.h"
#include "platform/ui/Palette.h"

#include <QMainWindow>

#include <memory>
#include <optional>

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::platform::ui {
class ScreenNavigator;
} // namespace lumitra::platform::ui

namespace lumitra::app {

class DesktopWorkspace;

// The whole application once its options are read: the desktop's platform
// pieces, the start-up, and the window with the screens under the menu
// bar. The window keeps its size between runs: it is remembered when
// the application ends, and never opens larger than the screen it opens on. The colours follow the desktop's light or dark
// scheme as it changes, unless a scheme was chosen for the run.
class DesktopApplication {
public:
    explicit DesktopApplication(lifecycle::AppContext& context, std::optional<platform::ui::ColourScheme> chosenScheme = std::nullopt);
    ~DesktopApplication();

    // Starts up and shows the window on the first screen; false (and a
    // line on standard error) when the build has no first screen.
    bool launch();

    // The window raised and given the keyboard, once it is shown.
    void bringToFront();

    QMainWindow& window() { return window_; }
    // The main screens, in the first pane.
    platform::ui::ScreenNavigator& screens() { return *screens_; }
    DesktopWorkspace& workspace() { return *workspace_; }

    // The size the window opens at: the remembered one, else one for a
    // desktop, shrunk to the room `available` leaves.
    static QSize openingSize(std::optional<QSize> remembered, QSize available, QSize smallest);

private:
    void keepInsideScreen();

    lifecycle::AppContext& context_;
    DesktopPlatform desktop_{context_};
    lifecycle::AppDelegate delegate_;
    QMainWindow window_;
    DesktopWorkspace* workspace_;
    platform::ui::ScreenNavigator* screens_;
};

} // namespace lumitra::app
