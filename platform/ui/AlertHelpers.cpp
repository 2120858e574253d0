/*
 * Passes messages to the presenter it is given, or logs them as a warning when there is none. The
 * styled variant first turns its type text into a PopupKind and fills a PopupRequest, leaving the
 * remaining fields at their defaults.
 */
#include "platform/ui/AlertHelpers.h"

#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Translation.h"

namespace lumitra::platform::ui {

void showOkAlert(const std::string& message, const std::string& title, AlertPresenter* presenter)
{
    if (presenter)
        presenter->showOkAlert(message, title);
    else
        LUMITRA_WARNING("%s: %s", title.c_str(), message.c_str());
}

void showAlertWithTitle(const std::string& title, const std::string& text, const std::string& type,
                        AlertPresenter* presenter)
{
    PopupRequest request;
    // An unknown type returns before the presenter is looked at, so it is not logged either.
    if (type == "warning")
        request.kind = PopupKind::Warning;
    else if (type == "info")
        request.kind = PopupKind::Info;
    else if (type == "error")
        request.kind = PopupKind::Error;
    else
        return;
    request.title = title;
    request.subtitle = text;
    request.closeButtonTitle = _("Done");
    request.closeOnTapOutside = true;
    if (presenter)
        presenter->showPopup(std::move(request));
    else
        LUMITRA_WARNING("%s: %s", title.c_str(), text.c_str());
}

} // namespace lumitra::platform::ui
