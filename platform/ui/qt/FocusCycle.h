#pragma once

#include <QWidget>

#include <vector>

namespace lumitra::platform::ui {

// Moves the keyboard to the next (or previous) of `stops`, round from the
// last to the first, so that Tab and the arrows stay on a sheet while it
// is open. From none of them it goes to the first (or last).
void cycleFocus(const std::vector<QWidget*>& stops, bool next);

} // namespace lumitra::platform::ui
