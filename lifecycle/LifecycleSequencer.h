#pragma once

#include <functional>

namespace lumitra::lifecycle {

class AppDelegate;

// Turns what a desktop reports about the application (it has the focus or
// not, its window is minimised or not, it quits) into the application
// delegate's lifecycle callbacks in the phone's order: willResignActive
// before didEnterBackground, willEnterForeground before didBecomeActive,
// each exactly once per change. Desktops report focus and minimising in
// either order (or not at all), so the missing steps are supplied here.
class LifecycleSequencer {
public:
    enum class Phase { Inactive, Active, Background, Terminated };

    // Starts as the phone launches: inactive, in front.
    explicit LifecycleSequencer(AppDelegate& delegate);

    // The application gained or lost the input focus.
    void setFocused(bool focused);
    // The application's window was minimised (or the whole application
    // hidden), or shown again.
    void setHidden(bool hidden);
    // The application quits: it leaves the front first, then terminates.
    void terminate();

    Phase phase() const { return phase_; }
    // Called after willEnterForeground (a return counts as a use).
    void setEnteredForegroundHandler(std::function<void()> handler) { enteredForeground_ = std::move(handler); }

private:
    void becomeActiveIfFocused();

    AppDelegate& delegate_;
    Phase phase_ = Phase::Inactive;
    bool focused_ = false;
    std::function<void()> enteredForeground_;
};

} // namespace lumitra::lifecycle
