#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/ui/ColourSchemeInUse.h"
#include "platform/ui/qt/AlertPopup.h"

#include <QMessageBox>

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace lumitra::platform::ui {

// Alerts on the desktop: the OK alert as the system's message dialog, the
// styled pop-ups as AlertPopup over the window in front.
class QtAlertPresenter final : public AlertPresenter {
public:
    // `frontWindow` names the window alerts go over; by default the active
    // window, else the first visible top-level window. Each pop-up is drawn
    // in the scheme in use when it opens.
    explicit QtAlertPresenter(const ColourSchemeInUse& colours, std::function<QWidget*()> frontWindow = {});

    void showOkAlert(const std::string& message, const std::string& title) override;
    void showPopup(PopupRequest request) override;

    // What is on the screen now (closing ones too), newest last.
    std::vector<AlertPopup*> openPopups() const;
    // The plain alert on the screen, until it has closed.
    AlertPopup* openOkAlert() const { return okAlert_ && !okAlert_->isFinished() ? okAlert_.data() : nullptr; }

    static QWidget* defaultFrontWindow();

private:
    const ColourSchemeInUse& colours_;
    std::function<QWidget*()> frontWindow_;
    mutable std::vector<QPointer<AlertPopup>> popups_;
    QPointer<AlertPopup> okAlert_;
};

} // namespace lumitra::platform::ui
