/*
 * Turns alerts into AlertPopup objects over the window in front, using the palette current at that
 * moment. The pop-ups are remembered through QPointer, which turns null when one is deleted, so
 * the list never keeps a pop-up alive.
 */
#include "platform/ui/qt/QtAlertPresenter.h"

#include "platform/foundation/Translation.h"

#include "platform/ui/qt/AlertPopup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace lumitra::platform::ui {

// The colours are held by reference and must outlive the presenter.
QtAlertPresenter::QtAlertPresenter(const ColourSchemeInUse& colours, std::function<QWidget*()> frontWindow)
    : colours_(colours), frontWindow_(frontWindow ? std::move(frontWindow) : std::function<QWidget*()>(&QtAlertPresenter::defaultFrontWindow))
{
}

QWidget* QtAlertPresenter::defaultFrontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Message boxes are passed over here, though an active one is still returned above.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMessageBox*>(widget))
            return widget;
    return nullptr;
}

// One style for every pop-up: a plain alert is a styled pop-up with one
// "OK" button, not the toolkit's own box.
void QtAlertPresenter::showOkAlert(const std::string& message, const std::string& title)
{
    PopupRequest request;
    request.kind = PopupKind::Info;
    request.title = title;
    request.subtitle = message;
    request.closeButtonTitle = _("OK");
    request.closeOnTapOutside = false;
    okAlert_ = AlertPopup::present(std::move(request), colours_.palette(), frontWindow_());
    // A second OK alert replaces okAlert_, while the first stays in this list.
    popups_.push_back(okAlert_);
}

void QtAlertPresenter::showPopup(PopupRequest request)
{
    popups_.push_back(AlertPopup::present(std::move(request), colours_.palette(), frontWindow_()));
}

std::vector<AlertPopup*> QtAlertPresenter::openPopups() const
{
    std::vector<AlertPopup*> open;
    // Deleted pop-ups must go first, because the loop below dereferences each entry.
    std::erase_if(popups_, [](const QPointer<AlertPopup>& popup) { return popup.isNull(); });
    for (const auto& popup : popups_)
        if (!popup->isFinished())
            open.push_back(popup.data());
    return open;
}

} // namespace lumitra::platform::ui
