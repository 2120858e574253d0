#pragma once

#include "platform/ui/ColourSchemeInUse.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace lumitra::platform::ui {
class ScreenNavigator;
} // namespace lumitra::platform::ui

namespace lumitra::app {

class Appearance;


// Follows the desktop's light or dark scheme while the application runs.
// When the desktop may have changed, it asks for the desktop's scheme and,
// if that differs from the one in use, gives the application its colours
// and builds the screens anew where they were. A measurement, a pop-up, a
// sheet or a dialog in progress is not cut short: the change waits until
// it is over. A scheme chosen on the command line is kept: make no
// follower then.
class ColourSchemeFollower final : public QObject {
    Q_OBJECT
public:
    using DesktopScheme = std::function<platform::ui::ColourScheme()>;
    // Follows the desktop's changes as the platform reports them into
    // `colours`, applying `appearance` again on a change.
    ColourSchemeFollower(platform::ui::ScreenNavigator& screens, Appearance& appearance, platform::ui::ColourSchemeInUse& colours);
    // The same, asking `desktop` for the desktop's scheme.
    ColourSchemeFollower(platform::ui::ScreenNavigator& screens, Appearance& appearance, platform::ui::ColourSchemeInUse& colours,
                         DesktopScheme desktop);

    void desktopMayHaveChanged();

private:
    void lookAtTheDesktop();
    bool busy() const;
    std::vector<platform::ui::ScreenNavigator*> navigators() const;
    void applyWhenIdle();

    platform::ui::ScreenNavigator& screens_;
    Appearance& appearance_;
    platform::ui::ColourSchemeInUse& colours_;
    DesktopScheme desktop_;
    platform::ui::ColourScheme wanted_ = platform::ui::ColourScheme::Light;
    QTimer look_;
    QTimer retry_;
    bool applying_ = false;
};

} // namespace lumitra::app
