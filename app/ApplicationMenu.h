#pragma once

class QMenuBar;

namespace lumitra {

class ScreenNavigator;

// The window's menus, as desktop applications have them: Lumitra › Quit,
// Help › FAQ and About Lumitra, each opening over the screen in front.
void installApplicationMenu(QMenuBar& bar, ScreenNavigator& screens);

} // namespace lumitra
