/*
 * Supplies the default style with which each PopupRequest starts.
 */
#include "platform/ui/AlertPresenter.h"

namespace lumitra::platform::ui {
PopupStyle commonPopupStyle() { return PopupStyle{}; }

} // namespace lumitra::platform::ui
