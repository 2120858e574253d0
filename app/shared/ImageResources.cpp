/*
 * Turns a picture's name into a pixmap: picks the file for the scheme, reads it, scales it for the
 * screen and keeps the result by file and size. The store is a child of the application object,
 * found again by its object name. Without an application there is no store, and nothing is kept.
 */
#include "app/shared/ImageResources.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Palette.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace lumitra::app::ImageResources {
namespace {

// The picture's file for the scheme: NAME-dark.png where the dark scheme
// has a picture of its own.
QString fileFor(const QString& name, platform::ui::ColourScheme scheme)
{
    const auto folder = platform::foundation::Resources::directory() / "images";
    if (scheme == platform::ui::ColourScheme::Dark) {
        // The suffix goes before the last dot: "a.b.png" becomes "a.b-dark.png". A name without a
        // dot gets it at the end.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString dark = dot < 0 ? name + QStringLiteral("-dark") : name.left(dot) + QStringLiteral("-dark") + name.mid(dot);
        const QString path = QString::fromStdString((folder / dark.toStdString()).string());
        if (QFile::exists(path))
            return path;
    }
    return QString::fromStdString((folder / name.toStdString()).string());
}

// The pictures loaded so far, by file and size. The application object
// keeps them, so they go with it: pixmaps must not outlive it.
class LoadedImages final : public QObject {
public:
    explicit LoadedImages(QObject* application) : QObject(application) { setObjectName(kName); }
    static LoadedImages* of(QCoreApplication* application)
    {
        if (!application)
            return nullptr;
        if (auto* found = application->findChild<LoadedImages*>(kName, Qt::FindDirectChildrenOnly))
            return found;
        return new LoadedImages(application);
    }
    QHash<QString, QPixmap> pixmaps;

private:
    static inline const QString kName = QStringLiteral("lumitra_loaded_images");
};

} // namespace

QPixmap image(const QString& name, int logicalSize, platform::ui::ColourScheme scheme)
{
    LoadedImages* loaded = LoadedImages::of(QCoreApplication::instance());
    const QString path = fileFor(name, scheme);
    // The path already tells the schemes apart: a dark picture has its own entry, while a name
    // without one shares the same entry in both schemes.
    const QString key = path + QLatin1Char('@') + QString::number(logicalSize);
    if (loaded) {
        if (const auto found = loaded->pixmaps.constFind(key); found != loaded->pixmaps.constEnd())
            return *found;
    }

    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Adding 0.5 rounds instead of cutting off: 25 at ratio 1.5 is 37.5 and gives 38 pixels.
    // Ratios below 1 count as 1.
    const int pixels = static_cast<int>(logicalSize * std::max(1.0, ratio) + 0.5);
    QImage picture;
    if (QFile::exists(path)) {
        QImageReader reader(path);
        if (!reader.read(&picture))
            LUMITRA_WARNING("image %s: %s", path.toUtf8().constData(), reader.errorString().toUtf8().constData());
    } else {
        LUMITRA_WARNING("image %s: file missing", path.toUtf8().constData());
    }
    // The size is a limit for both sides, not the exact shape: a 100 by 50 picture at 48 pixels
    // becomes 48 by 24. A failed read leaves the picture null, which passes through as an empty
    // pixmap.
    QPixmap pixmap = QPixmap::fromImage(
        picture.isNull() ? picture : picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Makes Qt draw the enlarged pixmap at its logical size: 36 pixels at ratio 1.5 cover 24.
    pixmap.setDevicePixelRatio(std::max(1.0, ratio));
    // Empty results are kept too, so a missing file is logged once per size and not at each
    // request.
    if (loaded)
        loaded->pixmaps.insert(key, pixmap);
    return pixmap;
}

} // namespace lumitra::app::ImageResources
