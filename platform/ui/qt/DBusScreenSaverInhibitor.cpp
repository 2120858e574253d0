/*
 * Sends the Inhibit call without blocking and tries the known object paths one after another. Each
 * reply leads to the next path, to a stored cookie with finished(true), or to a logged warning
 * with finished(false).
 */
#include "platform/ui/qt/DBusScreenSaverInhibitor.h"

#include "platform/foundation/Log.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <array>

namespace lumitra::platform::ui {
namespace {

// GNOME and most others serve the first path; older KDE only the second.
constexpr std::array<const char*, 2> kPaths{"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
constexpr int kTimeoutMilliseconds = 5000;

} // namespace

DBusScreenSaverInhibitor::DBusScreenSaverInhibitor(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
}

void DBusScreenSaverInhibitor::inhibit(const QString& applicationName, const QString& reason)
{
    if (!bus_.isConnected()) {
        const QDBusError error = bus_.lastError();
        // Here finished(false) is emitted before inhibit() returns, so a listener has to be
        // connected before the call.
        notAvailable(error.isValid() ? error.message() : QStringLiteral("no session bus"));
        return;
    }
    tryPath(0, applicationName, reason);
}

void DBusScreenSaverInhibitor::tryPath(int index, const QString& applicationName, const QString& reason)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPaths[index]),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Inhibit"));
    call << applicationName << reason;
    // The watcher is a child of this object, so a reply still pending when the inhibitor is
    // destroyed calls nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, index, applicationName, reason](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    const QDBusError error = reply.error();
                    const bool wrongPath = error.type() == QDBusError::UnknownObject ||
                                           error.type() == QDBusError::UnknownMethod ||
                                           error.type() == QDBusError::UnknownInterface;
                    // Only errors saying that the object or its method is not at this path lead
                    // on. UnknownObject at index 0 tries index 1; the same error there ends the
                    // search, as 1 + 1 is not below 2. A timeout or a missing service ends it at
                    // once.
                    if (wrongPath && index + 1 < static_cast<int>(kPaths.size())) {
                        tryPath(index + 1, applicationName, reason);
                        return;
                    }
                    notAvailable(error.name() + QStringLiteral(": ") + error.message());
                    return;
                }
                // Stored before the signal, so that isInhibiting() is already true for its
                // listeners.
                cookie_ = reply.value();
                LUMITRA_DEBUG("screen saver: inhibited while Lumitra runs (%s %s)", kService, kPaths[index]);
                emit finished(true);
            });
}

void DBusScreenSaverInhibitor::notAvailable(const QString& why)
{
    LUMITRA_WARNING("screen saver: cannot keep the screen awake, %s is not available (%s)", kService,
                    why.toUtf8().constData());
    emit finished(false);
}

} // namespace lumitra::platform::ui
