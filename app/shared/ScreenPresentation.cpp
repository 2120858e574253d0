/*
 * Opens screens by name and closes them through the navigator of the screen at hand. Presenting
 * and pushing both go through instantiate(), whose null result makes them do nothing.
 */
#include "app/shared/ScreenPresentation.h"

#include "platform/foundation/Log.h"
#include "platform/ui/qt/ScreenController.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <algorithm>

namespace lumitra::app::ScreenPresentation {

platform::ui::ScreenController* instantiate(platform::ui::ScreenController& from, const char* identifier)
{
    platform::ui::ScreenNavigator* navigator = from.navigator();
    if (!navigator) {
        LUMITRA_WARNING("%s: no navigator to show \"%s\" on", from.identifier().toUtf8().constData(), identifier);
        return nullptr;
    }
    return navigator->instantiate(QString::fromLatin1(identifier));
}

void presentModally(platform::ui::ScreenController& from, const char* identifier)
{
    // A screen was made, so instantiate() found a navigator and from.navigator() can be used
    // without a check.
    if (platform::ui::ScreenController* screen = instantiate(from, identifier))
        from.navigator()->present(screen, true);
}

void push(platform::ui::ScreenController& from, const char* identifier)
{
    if (platform::ui::ScreenController* screen = instantiate(from, identifier))
        from.navigator()->push(screen, true);
}

void close(platform::ui::ScreenController& screen)
{
    platform::ui::ScreenNavigator* navigator = screen.navigator();
    if (!navigator) {
        // A screen outside a navigator has no stack to leave, so it is just hidden.
        screen.hide();
        return;
    }
    const auto& modals = navigator->modals();
    if (!modals.empty() && modals.back() == &screen) {
        navigator->dismiss(true);
        return;
    }
    const auto& stack = navigator->stack();
    // Pops just the top screen, never the root, and not while a modal lies over the stack. In
    // other cases close() does nothing.
    if (stack.size() > 1 && stack.back() == &screen && modals.empty())
        navigator->pop(true);
}

} // namespace lumitra::app::ScreenPresentation
