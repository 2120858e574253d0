#include "app/shared/Appearance.h"

#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

namespace lumitra {
namespace {

struct AppearanceState {
    bool applied = false;
    std::optional<QColor> tint;
    std::optional<QString> topBarPath; // empty: unusable, the plain red instead
};

AppearanceState& state()
{
    static AppearanceState instance;
    return instance;
}

QString css(const QColor& colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// "topbar.png" from the resources, checked when the appearance is applied;
// a missing or broken file is named in the log and the bar is painted plain
// red instead.
const QString& topBarPath()
{
    auto& s = state();
    if (!s.topBarPath) {
        const QString path = QString::fromStdString((Resources::directory() / "images" / "topbar.png").string());
        QImageReader reader(path);
        if (!QFileInfo::exists(path)) {
            LUMITRA_WARNING("image %s: file missing; navigation bars are plain red", path.toUtf8().constData());
            s.topBarPath = QString();
        } else if (reader.size().isEmpty() || !reader.canRead()) {
            LUMITRA_WARNING("image %s: %s; navigation bars are plain red", path.toUtf8().constData(),
                            reader.errorString().toUtf8().constData());
            s.topBarPath = QString();
        } else {
            s.topBarPath = path;
        }
    }
    return *s.topBarPath;
}

void install()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(Appearance::styleSheet());
}

} // namespace

namespace Appearance {

void setNavigationBarTint(std::optional<QColor> tint)
{
    state().tint = tint;
    if (state().applied)
        install();
}

std::optional<QColor> navigationBarTint() { return state().tint; }
bool isApplied() { return state().applied; }

QString styleSheet()
{
    const QString red = css(QColor(200, 2, 0));
    const QString systemRed = css(kSystemRed);
    const QString tint = css(state().tint.value_or(kDefaultTint));
    const QString& image = topBarPath();
    QString quoted = image;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const QString bar = image.isEmpty()
                            ? QStringLiteral("background-color: %1;").arg(red)
                            : QStringLiteral("border-image: url(\"%1\") 0 0 0 0 stretch stretch;").arg(quoted);
    return QStringLiteral(
               // Table cells.
               "QAbstractItemView { selection-background-color: %1; selection-color: white; }\n"
               // Navigation bars.
               "*[appearanceKind=\"navigationBar\"] { %2 color: white; }\n"
               "*[appearanceKind=\"navigationBar\"] QAbstractButton { color: %3; background: transparent;"
               " border: none; }\n"
               // Page controls.
               "*[appearanceKind=\"pageControl\"] { background: white; qproperty-dotColor: rgb(211, 211, 211);"
               " qproperty-currentDotColor: black; }\n"
               // Segmented controls.
               "*[appearanceKind=\"segmentedControl\"] QAbstractButton { color: %1; background: white;"
               " border: 1px solid %1; padding: 4px 10px; }\n"
               "*[appearanceKind=\"segmentedControl\"] QAbstractButton:checked { color: white; background: %1; }\n")
        .arg(systemRed, bar, tint);
}

} // namespace Appearance

namespace Utils {

void setAppearance()
{
    auto& s = state();
    // The navigation bars' buttons and titles are white from the start.
    s.tint = QColor(Qt::white);
    s.applied = true;
    s.topBarPath.reset();
    install();
}

} // namespace Utils

} // namespace lumitra
