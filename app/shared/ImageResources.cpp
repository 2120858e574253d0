#include "app/shared/ImageResources.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace lumitra::ImageResources {

QPixmap image(const QString& name, int logicalSize)
{
    // Never freed: pixmaps must not outlive the application object.
    static auto& cache = *new QHash<QString, QPixmap>();
    const QString key = name + QLatin1Char('@') + QString::number(logicalSize);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int pixels = static_cast<int>(logicalSize * std::max(1.0, ratio) + 0.5);
    const auto file = Resources::directory() / "images" / name.toStdString();
    const QString path = QString::fromStdString(file.string());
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
