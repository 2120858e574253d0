#pragma once

// Screenshots as test artefacts, in $LUMITRA_SCREENSHOT_DIR (default: the
// build tree's screenshots folder; `make screenshots` points it at
// docs/screenshots).
#include "testing/RunColourScheme.h"
#include "platform/ui/qt/LightSweepEffect.h"

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

namespace lumitra::testing {

inline QString screenshotDirectory()
{
    const QByteArray fromEnvironment = qgetenv("LUMITRA_SCREENSHOT_DIR");
    QString dir = fromEnvironment.isEmpty() ? QStringLiteral(LUMITRA_DEFAULT_SCREENSHOT_DIR)
                                            : QString::fromLocal8Bit(fromEnvironment);
    // A translated run's pictures go beside, in a folder of their language ("de").
    if (const QByteArray translated = qgetenv("LUMITRA_TEST_TRANSLATED"); !translated.isEmpty())
        dir += QLatin1Char('/') + QString::fromLatin1(translated.left(2));
    QDir().mkpath(dir);
    return dir;
}

// The light sweeps move with the wall clock; the picture shows them at
// rest, as a user sees the captions between sweeps.
inline QPixmap grabAtRest(QWidget* widget)
{
    std::vector<platform::ui::LightSweepEffect*> sweeps;
    for (QWidget* shown : widget->findChildren<QWidget*>())
        if (auto* sweep = qobject_cast<platform::ui::LightSweepEffect*>(shown->graphicsEffect()))
            sweeps.push_back(sweep);
    for (platform::ui::LightSweepEffect* sweep : sweeps)
        sweep->holdAtRest(true);
    const QPixmap shot = widget->grab();
    for (platform::ui::LightSweepEffect* sweep : sweeps)
        sweep->holdAtRest(false);
    return shot;
}

inline void saveScreenshot(QWidget* widget, const QString& name)
{
    const QPixmap shot = grabAtRest(widget);
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    const QString suffix = runColourScheme() == platform::ui::ColourScheme::Dark ? QStringLiteral("-dark") : QString();
    const QString path = screenshotDirectory() + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

} // namespace lumitra::testing
