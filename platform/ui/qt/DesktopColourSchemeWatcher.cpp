/*
 * Joins two sources of news, a filter on the application's events and a D-Bus subscription to the
 * desktop portal, into the one signal mayHaveChanged(). The signal carries no value, so a listener
 * has to read the preference again itself, and one change on the desktop may raise it more than
 * once.
 */
#include "platform/ui/qt/DesktopColourSchemeWatcher.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QEvent>
#include <QWindow>

namespace lumitra::platform::ui {

DesktopColourSchemeWatcher::DesktopColourSchemeWatcher(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // The slot is looked up by its signature as text when the program runs, so SLOT() must name
    // the same parameter types as portalSettingChanged().
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                     QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
                     SLOT(portalSettingChanged(QString, QString, QDBusVariant))))
        LUMITRA_DEBUG("colour scheme: no desktop portal to follow; the theme's changes are followed");
}

DesktopColourSchemeWatcher::~DesktopColourSchemeWatcher()
{
    // The application object may already be gone when the watcher is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool DesktopColourSchemeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // A new theme reaches the windows; a new palette, the application.
    const bool themeChanged = event->type() == QEvent::ThemeChange && qobject_cast<QWindow*>(watched);
    const bool paletteChanged = event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance();
    if (themeChanged || paletteChanged)
        emit mayHaveChanged();
    return QObject::eventFilter(watched, event);
}

void DesktopColourSchemeWatcher::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant&)
{
    // The portal's signal covers its other settings too.
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        emit mayHaveChanged();
}

} // namespace lumitra::platform::ui
