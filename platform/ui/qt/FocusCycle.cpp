/*
 * Finds the focused widget among the stops and gives the focus to its neighbour, wrapping round by
 * modulo.
 */
#include "platform/ui/qt/FocusCycle.h"

#include <algorithm>

namespace lumitra::platform::ui {

void cycleFocus(const std::vector<QWidget*>& stops, bool next)
{
    if (stops.empty())
        return;
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const auto at = std::find(stops.begin(), stops.end(), stops.front()->window()->focusWidget());
    // With three stops and none focused, next gives (-1 + 1) % 3 = 0 and previous (0 + 2) % 3 = 2.
    const std::ptrdiff_t index = at == stops.end() ? (next ? -1 : 0) : at - stops.begin();
    stops[static_cast<std::size_t>((index + (next ? 1 : count - 1)) % count)]->setFocus(next ? Qt::TabFocusReason
                                                                                             : Qt::BacktabFocusReason);
}

} // namespace lumitra::platform::ui
