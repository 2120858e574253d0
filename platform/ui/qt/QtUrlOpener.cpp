#include "platform/ui/qt/QtUrlOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ui/AlertHelpers.h"

#include <QDesktopServices>
#include <QUrl>

namespace lumitra::platform::ui {

bool QtUrlOpener::isOpenable(const std::string& address)
{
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
        // Not silently: the user asked for the page.
        showOkAlert("No web browser or mail program opened " + address + ". You can open the address in one yourself.",
                    "Could not open the page", alerts_.get());
    }
}

} // namespace lumitra::platform::ui
