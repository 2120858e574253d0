#pragma once

#include <functional>

namespace lumitra::support {
class RatingPrompt;
} // namespace lumitra::support

namespace lumitra::lifecycle {

class AppContext;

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

    // The application's settings of the rating prompt.
    static void configure(support::RatingPrompt& prompt);

    // On the run's context: its defaults, its notifications and its rating
    // prompt, which is configured here.
    explicit AppDelegate(AppContext& context, Appearance appearance = {});

    bool didFinishLaunchingWithOptions();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();


private:
    AppContext& context_;
    Appearance appearance_;
    bool activatedFromBackground_ = false;
};

} // namespace lumitra::lifecycle
