/*
 * Builds fonts from one family, chosen on first use and kept for the rest of the run, so that only
 * weight and size vary between them.
 */
#include "app/shared/AppFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace lumitra::app {
namespace {

QFont sized(QFont::Weight weight, double size)
{
    QFont font(AppFonts::family());
    font.setWeight(weight);
    // Qt takes whole pixels here, so 14.5 becomes 15.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QString AppFonts::family()
{
    // Runs once: fonts installed later are not noticed. The font database needs the
    // QGuiApplication, so ask for no font before it exists.
    static const QString chosen = [] {
        const QStringList preferred{QStringLiteral("Helvetica Neue"), QStringLiteral("Inter"),
                                    QStringLiteral("Source Sans 3"),   QStringLiteral("Noto Sans"),
                                    QStringLiteral("Cantarell"),      QStringLiteral("Liberation Sans"),
                                    QStringLiteral("DejaVu Sans")};
        const QStringList installed = QFontDatabase::families();
        // The order of the preferred names decides, not that of the installed list.
        for (const auto& name : preferred)
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return chosen;
}

QFont AppFonts::light(double size) { return sized(QFont::Light, size); }
QFont AppFonts::regular(double size) { return sized(QFont::Normal, size); }
QFont AppFonts::medium(double size) { return sized(QFont::Medium, size); }

// Only the ending counts, and its case: "HelveticaNeue-Light" gives the light weight of the chosen
// family, and an ending not listed here gives regular.
QFont AppFonts::named(const QString& postScriptName, double size)
{
    if (postScriptName.endsWith(QLatin1String("-Light")))
        return light(size);
    if (postScriptName.endsWith(QLatin1String("-Medium")))
        return medium(size);
    if (postScriptName.endsWith(QLatin1String("-Bold")))
        return sized(QFont::Bold, size);
    return regular(size);
}

} // namespace lumitra::app
