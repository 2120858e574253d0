#pragma once

#include <functional>

namespace lumitra {

class NotificationCenter;

// The application's start-up and its lifecycle: migrates the legacy
// history, loads the FAQ and the tuning settings, applies the appearance,
// keeps the screen awake, and turns the platform's lifecycle callbacks into
// the "didEnterBackground" and "didBecomeActive" notifications.
class AppDelegate {
public:
    // What start-up asks of the platform's user interface; the command line
    // has none.
    struct Appearance {
        std::function<void()> setAppearance;
        std::function<void()> keepScreenAwake;
    };

    // The rating prompt's settings, made once before the delegate is used.
    static void initialize();

    explicit AppDelegate(Appearance appearance = {});
    AppDelegate(Appearance appearance, NotificationCenter& center);

    bool didFinishLaunchingWithOptions();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();


private:
    Appearance appearance_;
    NotificationCenter& center_;
    bool activatedFromBackground_ = false;
};

} // namespace lumitra
