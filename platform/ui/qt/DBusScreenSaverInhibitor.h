#pragma once

#include "platform/ui/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace lumitra::platform::ui {

// Keeps the screen from dimming or locking while Lumitra runs, through the
// desktop session's screen saver (org.freedesktop.ScreenSaver over D-Bus).
// The session lifts the inhibition by itself when the process ends or the
// connection closes, so it is never lifted here. Where there is no session
// bus or no such service, the log says so and nothing else happens.
class DBusScreenSaverInhibitor final : public QObject, public ScreenSaverInhibitor {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

    explicit DBusScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Asks the screen saver; the answer arrives later (finished()).
    void inhibit(const QString& applicationName, const QString& reason);
    void inhibit(const std::string& applicationName, const std::string& reason) override
    {
        inhibit(QString::fromStdString(applicationName), QString::fromStdString(reason));
    }

    bool isInhibiting() const override { return cookie_.has_value(); }
    std::optional<std::uint32_t> cookie() const { return cookie_; }

signals:
    void finished(bool inhibiting);

private:
    void tryPath(int index, const QString& applicationName, const QString& reason);
    void notAvailable(const QString& why);

    QDBusConnection bus_;
    std::optional<std::uint32_t> cookie_;
};

} // namespace lumitra::platform::ui
