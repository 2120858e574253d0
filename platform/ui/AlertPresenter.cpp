#include "platform/ui/AlertPresenter.h"

namespace lumitra {
PopupStyle commonPopupStyle() { return PopupStyle{}; }

} // namespace lumitra
