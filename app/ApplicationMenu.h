#pragma once

class QMenuBar;

namespace lumitra::platform::ui {
class ScreenNavigator;
} // namespace lumitra::platform::ui

namespace lumitra::app {


// The window's menus, as desktop applications have them: Lumitra › Quit,
// Help › FAQ and About Lumitra, each opening over the screen in front.
void installApplicationMenu(QMenuBar& bar, platform::ui::ScreenNavigator& screens);

} // namespace lumitra::app
