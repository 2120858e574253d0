/*
 * Builds a single style sheet from the palette, the tint and the navigation bar picture, and sets
 * it on the QApplication. Nothing is installed until apply has run; from then on a new tint or a
 * reapply builds and installs the whole sheet again. The picture is checked once per apply and the
 * result is kept for the installs that follow.
 */
#include "app/shared/Appearance.h"

#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/QtPalette.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

namespace lumitra::app {
namespace {

// "topbar.png" from the resources, checked when the appearance is applied;
// a missing or broken file is named in the log and the bar is painted plain
// red instead.
} // namespace

const QString& Appearance::topBarPath()
{
    // Three states: nullopt is not checked yet, an empty string is checked and unusable, anything
    // else is the usable path. Keeping the empty result means a bad file is logged once per apply,
    // not at each new tint.
    if (!topBarPath_) {
        const QString path = QString::fromStdString((platform::foundation::Resources::directory() / "images" / "topbar.png").string());
        QImageReader reader(path);
        if (!QFileInfo::exists(path)) {
            LUMITRA_WARNING("image %s: file missing; navigation bars are plain red", path.toUtf8().constData());
            topBarPath_ = QString();
        } else if (reader.size().isEmpty() || !reader.canRead()) {
            LUMITRA_WARNING("image %s: %s; navigation bars are plain red", path.toUtf8().constData(),
                            reader.errorString().toUtf8().constData());
            topBarPath_ = QString();
        } else {
            topBarPath_ = path;
        }
    }
    return *topBarPath_;
}

void Appearance::install()
{
    // Style sheets belong to QApplication, so with no application, or one of a base class, this
    // does nothing.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(styleSheet());
}

QColor Appearance::destructive() const { return platform::ui::qColour(palette().destructive); }
QColor Appearance::defaultTint() const { return platform::ui::qColour(palette().accent); }

void Appearance::setNavigationBarTint(std::optional<QColor> tint)
{
    // Before apply the tint is only remembered, and apply then replaces it with its own.
    tint_ = tint;
    if (applied_)
        install();
}

void Appearance::reapply()
{
    if (applied_)
        install();
}

QString Appearance::styleSheet()
{
    const platform::ui::Palette& p = palette();
    const QString red = platform::ui::css(p.brand);
    const QString systemRed = platform::ui::css(p.destructiveText);
    const QString tint = platform::ui::css(tint_.value_or(defaultTint()));
    const QString& image = topBarPath();
    QString quoted = image;
    // Backslashes go first: done second, this would also double the ones just added before the
    // quotes. The name a"b becomes a\"b.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const QString bar = image.isEmpty()
                            ? QStringLiteral("background-color: %1;").arg(red)
                            : QStringLiteral("border-image: url(\"%1\") 0 0 0 0 stretch stretch;").arg(quoted);
    // All eight values go in through one arg call, which replaces the markers in a single pass.
    // With chained calls, a "%3" inside the picture's path would be taken for a marker. %1 is the
    // destructive colour meant for text and frames, %4 the one for fills.
    return QStringLiteral(
               // Table cells.
               "QAbstractItemView { selection-background-color: %4; selection-color: %5; }\n"
               // Navigation bars.
               "*[appearanceKind=\"navigationBar\"] { %2 color: %5; }\n"
               "*[appearanceKind=\"navigationBar\"] QAbstractButton { color: %3; background: transparent;"
               " border: none; }\n"
               // Page controls.
               "*[appearanceKind=\"pageControl\"] { background: %6; qproperty-dotColor: %7;"
               " qproperty-currentDotColor: %8; }\n"
               // Segmented controls.
               "*[appearanceKind=\"segmentedControl\"] QAbstractButton { color: %1; background: %6;"
               " border: 1px solid %1; padding: 4px 10px; }\n"
               "*[appearanceKind=\"segmentedControl\"] QAbstractButton:checked { color: %5; background: %4; }\n")
        .arg(systemRed, bar, tint, platform::ui::css(p.destructive), platform::ui::css(p.onBrand), platform::ui::css(p.background), platform::ui::css(p.pageDot),
             platform::ui::css(p.pageDotCurrent));
}

void Appearance::apply()
{
    // The navigation bars' buttons and titles are white from the start.
    tint_ = platform::ui::qColour(palette().onBrand);
    applied_ = true;
    // Forgets the earlier check, so a picture added or repaired since is picked up. This and the
    // tint must be set before install, which builds the sheet from them.
    topBarPath_.reset();
    install();
}

} // namespace lumitra::app
