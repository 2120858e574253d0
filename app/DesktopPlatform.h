#pragma once

#include "app/shared/Appearance.h"
#include "lifecycle/AppDelegate.h"

#include <memory>

class QWidget;

namespace lumitra::lifecycle {
class AppContext;
class LifecycleSequencer;
} // namespace lumitra::lifecycle

namespace lumitra::platform::ui {
class ScreenSaverInhibitor;
} // namespace lumitra::platform::ui

namespace lumitra::app {

class DesktopLifecycle;

// The phone's platform pieces as this desktop provides them: the global
// appearance, the screen kept awake, the lifecycle callbacks from the
// window and the application state, the rating question, and the health
// store with its permission sheet. Create it on the GUI thread before the
// application delegate, and keep it while the application runs.
class DesktopPlatform {
public:
    // Installs the health store, the context's rating question and the
    // alerts for a store file moved aside.
    explicit DesktopPlatform(lifecycle::AppContext& context);
    ~DesktopPlatform();

    // What the delegate's start-up asks of the user interface.
    lifecycle::AppDelegate::Appearance appearance();
    // The application's style sheet and its navigation bar tint.
    Appearance& globalAppearance() { return appearance_; }
    // After launch: the delegate's lifecycle follows `window` from now on,
    // and the launch counts as a use for the rating question.
    void attach(lifecycle::AppDelegate& delegate, QWidget& window);

private:
    lifecycle::AppContext& context_;
    Appearance appearance_;
    std::unique_ptr<platform::ui::ScreenSaverInhibitor> inhibitor_;
    std::unique_ptr<lifecycle::LifecycleSequencer> sequencer_;
    std::unique_ptr<DesktopLifecycle> lifecycle_;
};

} // namespace lumitra::app
