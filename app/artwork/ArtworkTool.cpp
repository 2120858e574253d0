// Writes the application's drawings as PNG files:
//   lumitra-artwork icon DIR      DIR/<size>/lumitra.png for the icon theme sizes
//   lumitra-artwork images DIR    DIR/lumitra.png, DIR/checkbox_marked.png, DIR/checkbox_unmarked.png, DIR/topbar.png
#include "app/artwork/Artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

bool save(const QImage& image, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "lumitra-artwork: cannot write %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "icon") != 0 && std::strcmp(argv[1], "images") != 0)) {
        std::fputs("usage: lumitra-artwork icon|images DIR\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    bool ok = true;
    if (std::strcmp(argv[1], "icon") == 0) {
        for (int size : {48, 64, 128, 256, 512})
            ok = save(lumitra::app::Artwork::appIcon(size), QStringLiteral("%1/%2x%2/lumitra.png").arg(dir).arg(size)) && ok;
    } else {
        ok = save(lumitra::app::Artwork::appIcon(512), dir + QStringLiteral("/lumitra.png")) && ok;
        // Three times the 26-point checkbox, for sharp scaling.
        ok = save(lumitra::app::Artwork::checkbox(true, 78), dir + QStringLiteral("/checkbox_marked.png")) && ok;
        ok = save(lumitra::app::Artwork::checkbox(false, 78), dir + QStringLiteral("/checkbox_unmarked.png")) && ok;
        // Twice the 375 x 64 point bar; it is stretched to the bar's width.
        ok = save(lumitra::app::Artwork::topBar(750, 128), dir + QStringLiteral("/topbar.png")) && ok;
    }
    return ok ? 0 : 1;
}
