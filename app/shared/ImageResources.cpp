#include "app/shared/ImageResources.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Palette.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace lumitra::ImageResources {
namespace {

// The picture's file for the scheme in use: NAME-dark.png where the dark
// scheme has a picture of its own.
QString fileFor(const QString& name)
{
    const auto folder = platform::foundation::Resources::directory() / "images";
    if (platform::ui::Palette::current().scheme == platform::ui::ColourScheme::Dark) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString dark = dot < 0 ? name + QStringLiteral("-dark") : name.left(dot) + QStringLiteral("-dark") + name.mid(dot);
        const QString path = QString::fromStdString((folder / dark.toStdString()).string());
        if (QFile::exists(path))
            return path;
    }
    return QString::fromStdString((folder / name.toStdString()).string());
}

} // namespace

QPixmap image(const QString& name, int logicalSize)
{
    // Never freed: pixmaps must not outlive the application object.
    static auto& cache = *new QHash<QString, QPixmap>();
    const QString path = fileFor(name);
    const QString key = path + QLatin1Char('@') + QString::number(logicalSize);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int pixels = static_cast<int>(logicalSize * std::max(1.0, ratio) + 0.5);
    QImage loaded;
    if (QFile::exists(path)) {
        QImageReader reader(path);
        if (!reader.read(&loaded))
            LUMITRA_WARNING("image %s: %s", path.toUtf8().constData(), reader.errorString().toUtf8().constData());
    } else {
        LUMITRA_WARNING("image %s: file missing", path.toUtf8().constData());
    }
    QPixmap pixmap = QPixmap::fromImage(
        loaded.isNull() ? loaded : loaded.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(std::max(1.0, ratio));
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace lumitra::ImageResources
