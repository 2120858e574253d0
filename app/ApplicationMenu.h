#pragma once

class QMenuBar;

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::app {

class DesktopWorkspace;

// The window's menus, as desktop applications have them: File (Export…,
// Import…, Back up…, Restore…, Quit), Edit (Undo, Delete, Labels… on the
// history, Preferences…), View (Measure, History, Charts) and Help (FAQ, How it works,
// About), on the screens wherever the window shows them. Each action is named "action" and its title without the dots
// ("actionBackUp"), for the tests. The keys a screen owns itself (F1,
// Delete, Ctrl+Z) are shown here but stay with the screen.
void installApplicationMenu(QMenuBar& bar, DesktopWorkspace& workspace, lifecycle::AppContext& context);

} // namespace lumitra::app
