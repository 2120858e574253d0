/*
 * Finds out whether the desktop prefers light or dark, and puts a scheme's colours into the
 * application's widget palette. The two parts are linked: detection reads one palette role that
 * useColourScheme() leaves untouched, so it can be repeated after a scheme has been applied.
 */
#include "platform/ui/qt/DesktopColourScheme.h"

#include "platform/ui/qt/QtPalette.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>

namespace lumitra::platform::ui {

// The match is exact, so "Dark" is refused. On false the choice keeps its old value; "auto"
// empties it and returns true.
bool parseColourSchemeChoice(std::string_view text, std::optional<ColourScheme>& choice)
{
    if (text == "light")
        choice = ColourScheme::Light;
    else if (text == "dark")
        choice = ColourScheme::Dark;
    else if (text == "auto")
        choice.reset();
    else
        return false;
    return true;
}

namespace {

// The desktop portal's appearance setting: 1 prefers dark, 2 light, 0 or
// no portal says nothing.
std::optional<ColourScheme> portalColourScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Blocks the calling thread for at most 300 ms. An error or a timeout is not a ReplyMessage
    // and counts as no preference.
    const QDBusMessage reply = bus.call(read, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().front();
    // The value comes wrapped in one or two variants.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint preference = value.toUInt(&isNumber);
    if (!isNumber || preference == 0)
        return std::nullopt;
    return preference == 1 ? ColourScheme::Dark : ColourScheme::Light;
}

} // namespace

// The sources are asked in order and the first clear answer wins: the environment, the portal, the
// theme's window colour, then gsettings. The colour and gsettings can only answer dark, so light
// is what remains when nothing has decided. A window grey of 50 out of 255 counts as dark, one of
// 240 does not.
ColourScheme desktopColourScheme()
{
    // A value such as "Adwaita:dark" matches; an unset variable reads as empty and does not.
    if (qgetenv("GTK_THEME").endsWith(":dark"))
        return ColourScheme::Dark;
    if (const auto portal = portalColourScheme())
        return *portal;
    // A role the application leaves to the platform theme, so that it still
    // tells the theme's colours once the scheme's own are in use.
    if (QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window).lightness() < 110)
        return ColourScheme::Dark;
    // GNOME keeps the choice in a setting that Qt 6.4 does not read.
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty()) {
        QProcess query;
        query.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                                QStringLiteral("color-scheme")});
        // Waits at most 500 ms. The value is printed in quotes with a line end, hence the search
        // for a part of the output.
        if (query.waitForFinished(500) && query.exitCode() == 0 &&
            query.readAllStandardOutput().contains("prefer-dark"))
            return ColourScheme::Dark;
    }
    return ColourScheme::Light;
}

void useColourScheme(ColourSchemeInUse& colours, ColourScheme scheme)
{
    // Switched before the check below, so that a program without a QApplication still gets the
    // scheme's colours from the object.
    colours.use(scheme);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const Palette& p = colours.palette();
    // Starts from the palette in use, so roles not set below keep their colours.
    QPalette widgets = QApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        widgets.setColor(group, QPalette::Window, qColour(p.background));
        widgets.setColor(group, QPalette::Base, qColour(p.background));
        widgets.setColor(group, QPalette::AlternateBase, qColour(p.groupedBackground));
        widgets.setColor(group, QPalette::WindowText, qColour(p.textPrimary));
        widgets.setColor(group, QPalette::Text, qColour(p.textPrimary));
        widgets.setColor(group, QPalette::PlaceholderText, qColour(p.textSecondary));
        widgets.setColor(group, QPalette::Button, qColour(p.barBackground));
        widgets.setColor(group, QPalette::ButtonText, qColour(p.textPrimary));
        widgets.setColor(group, QPalette::Highlight, qColour(p.brand));
        widgets.setColor(group, QPalette::HighlightedText, qColour(p.onBrand));
        widgets.setColor(group, QPalette::Link, qColour(p.brandText));
        widgets.setColor(group, QPalette::ToolTipBase, qColour(p.barBackground));
        widgets.setColor(group, QPalette::ToolTipText, qColour(p.textPrimary));
    }
    // Only text roles are set for the disabled group. Its Window role must stay the theme's,
    // because desktopColourScheme() reads it; set here, it would give back our own scheme instead
    // of the desktop's.
    widgets.setColor(QPalette::Disabled, QPalette::Text, qColour(p.textDisabled));
    widgets.setColor(QPalette::Disabled, QPalette::WindowText, qColour(p.textDisabled));
    widgets.setColor(QPalette::Disabled, QPalette::ButtonText, qColour(p.textDisabled));
    QApplication::setPalette(widgets);
}

} // namespace lumitra::platform::ui
