/*
 * Keeps the front presenter in a function-local static, created empty on first use; installing
 * another gives up this owner's share of the previous one.
 */
#include "platform/ui/AlertPresenter.h"

namespace lumitra {
namespace {
std::shared_ptr<AlertPresenter>& front()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}
} // namespace

PopupStyle commonPopupStyle() { return PopupStyle{}; }

void setFrontAlertPresenter(std::shared_ptr<AlertPresenter> presenter) { front() = std::move(presenter); }
AlertPresenter* frontAlertPresenter() { return front().get(); }

} // namespace lumitra
