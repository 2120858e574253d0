/*
 * Passes an address to the desktop's handler once its scheme has been checked. A refused address
 * is only logged, while one that the desktop could not open is also offered for copying in a
 * pop-up, if there is a presenter to show it.
 */
#include "platform/ui/qt/QtUrlOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Translation.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QDesktopServices>
#include <QUrl>

namespace lumitra::platform::ui {

bool QtUrlOpener::isOpenable(const std::string& address)
{
    // Strict parsing rejects malformed text instead of repairing it. Validity is not enough by
    // itself: "page.html" is a valid relative URL, but its empty scheme gets it refused.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
                             scheme == QLatin1String("mailto"));
}

void QtUrlOpener::open(const std::string& address)
{
    if (!isOpenable(address)) {
        LUMITRA_WARNING("not opening \"%s\": only web and mail addresses are opened", address.c_str());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address)))) {
        LUMITRA_WARNING("the desktop could not open %s", address.c_str());
        // Not silently: the user asked for the page. The address is theirs to copy.
        if (!alerts_)
            return;
        PopupRequest request;
        request.kind = PopupKind::Info;
        request.title = _("Could not open the page");
        request.subtitle = _("No web browser or mail program opened it. Copy the address to open it yourself:");
        request.copyableText = address;
        request.closeButtonTitle = _("Done");
        request.closeOnTapOutside = true;
        // The address is captured by value because the button is pressed after this function may
        // have returned.
        request.buttons.push_back({_("Copy address"), [address] {
                                       QGuiApplication::clipboard()->setText(QString::fromStdString(address));
                                   },
                                   {}});
        alerts_->showPopup(std::move(request));
    }
}

} // namespace lumitra::platform::ui
