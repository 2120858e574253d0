/*
 * Takes a reported desktop change through two timers to the screens. A report starts look_, which
 * reads the desktop's scheme into wanted_; applyWhenIdle then either switches colours, style sheet
 * and screens in that order, or starts retry_ and tries again later. The timers run on the event
 * loop, so a report never rebuilds screens from within its own call.
 */
#include "app/shared/ColourSchemeFollower.h"

#include "app/shared/Appearance.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/AlertPopup.h"
#include "platform/ui/qt/DesktopColourScheme.h"
#include "platform/ui/qt/DesktopColourSchemeWatcher.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QApplication>

#include <algorithm>

namespace lumitra::app {
namespace {

constexpr int kRetryMilliseconds = 1000;

// Counts overlays at any depth below the window, but only visible ones: a hidden one left in the
// tree must not hold up the change.
template <typename Overlay>
bool showsAny(const QWidget* window)
{
    const auto overlays = window->findChildren<Overlay*>();
    return std::any_of(overlays.begin(), overlays.end(), [](const Overlay* overlay) { return overlay->isVisible(); });
}

} // namespace

ColourSchemeFollower::ColourSchemeFollower(platform::ui::ScreenNavigator& screens, Appearance& appearance,
                                           platform::ui::ColourSchemeInUse& colours)
    : ColourSchemeFollower(screens, appearance, colours, [] { return platform::ui::desktopColourScheme(); })
{
}

// The follower is a child of the navigator and goes with it. The appearance and the colours are
// only referred to and must live as long.
ColourSchemeFollower::ColourSchemeFollower(platform::ui::ScreenNavigator& screens, Appearance& appearance,
                                           platform::ui::ColourSchemeInUse& colours, DesktopScheme desktop)
    : QObject(&screens), screens_(screens), appearance_(appearance), colours_(colours), desktop_(std::move(desktop))
{
    auto* watcher = new platform::ui::DesktopColourSchemeWatcher(this);
    connect(watcher, &platform::ui::DesktopColourSchemeWatcher::mayHaveChanged, this, &ColourSchemeFollower::desktopMayHaveChanged);
    look_.setSingleShot(true);
    // Zero means as soon as the event loop is free again. Starting a running timer restarts it, so
    // a burst of reports ends in one look.
    look_.setInterval(0);
    connect(&look_, &QTimer::timeout, this, &ColourSchemeFollower::lookAtTheDesktop);
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMilliseconds);
    connect(&retry_, &QTimer::timeout, this, &ColourSchemeFollower::applyWhenIdle);
}

void ColourSchemeFollower::desktopMayHaveChanged()
{
    // Our own palette change announces itself too.
    if (applying_)
        return;
    // A new theme reaches every window at once: one look for them all.
    look_.start();
}

void ColourSchemeFollower::lookAtTheDesktop()
{
    // Overwrites a scheme still waiting to be applied, so the latest look wins.
    wanted_ = desktop_();
    applyWhenIdle();
}

std::vector<platform::ui::ScreenNavigator*> ColourSchemeFollower::navigators() const
{
    // The window may show screens beside these, in navigators of their own.
    std::vector<platform::ui::ScreenNavigator*> all{&screens_};
    // The search may find screens_ itself, which is already first in the list; without the test it
    // would be rebuilt twice.
    for (platform::ui::ScreenNavigator* other : screens_.window()->findChildren<platform::ui::ScreenNavigator*>())
        if (other != &screens_)
            all.push_back(other);
    return all;
}

bool ColourSchemeFollower::busy() const
{
    const QWidget* window = screens_.window();
    const auto navigators = this->navigators();
    const bool busyScreen = std::any_of(navigators.begin(), navigators.end(),
                                        [](const platform::ui::ScreenNavigator* screens) { return screens->hasBusyScreen(); });
    // Modal and popup widgets count wherever they are in the application, alerts and action sheets
    // only in this window.
    return busyScreen || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           showsAny<platform::ui::AlertPopup>(window) || showsAny<platform::ui::ActionSheet>(window);
}

void ColourSchemeFollower::applyWhenIdle()
{
    const platform::ui::ColourScheme scheme = wanted_;
    // Also ends a wait that has lost its point: light in use, dark postponed, then the desktop
    // back to light leaves nothing to do when retry_ fires.
    if (scheme == colours_.scheme())
        return;
    if (busy()) {
        // Asks again each second until idle, with wanted_ as last read; the desktop itself is not
        // asked again here.
        retry_.start();
        return;
    }
    LUMITRA_DEBUG("colour scheme: the desktop is now %s", scheme == platform::ui::ColourScheme::Dark ? "dark" : "light");
    // Reports that arrive during the switch are dropped while this is set. The colours must change
    // first, because the sheet and the rebuilt screens take theirs from the scheme in use.
    applying_ = true;
    platform::ui::useColourScheme(colours_, scheme);
    appearance_.reapply();
    for (platform::ui::ScreenNavigator* screens : navigators())
        screens->rebuildScreens();
    applying_ = false;
}

} // namespace lumitra::app
