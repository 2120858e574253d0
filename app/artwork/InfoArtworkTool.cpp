// Writes the pictures of the information screens as PNG files into DIR:
//   lumitra-info-artwork DIR
// dummyimg1..4.png (introduction), hkhowto_page1..4.png (health-data
// walk-through), howitworks_light.png and howitworks_trace.png (the
// how-it-works figures), each also as NAME-dark.png for the dark scheme, and
// emaileditbutton.png.
#include "app/artwork/InfoArtwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "lumitra-info-artwork: cannot write %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: lumitra-info-artwork DIR\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "lumitra-info-artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    using namespace lumitra;
    bool ok = true;
    for (const platform::ui::Palette* palette : {&platform::ui::Palette::light(), &platform::ui::Palette::dark()}) {
        const QString suffix = palette->scheme == platform::ui::ColourScheme::Dark ? QStringLiteral("-dark.png") : QStringLiteral(".png");
        for (int i = 0; i < 4; ++i) {
            // Twice the 280-point picture of the introduction.
            ok = save(app::InfoArtwork::introStep(i, 560, *palette), dir + QStringLiteral("/dummyimg%1").arg(i + 1) + suffix) && ok;
            ok = save(app::InfoArtwork::healthHowtoPage(i, 600, *palette),
                      dir + QStringLiteral("/hkhowto_page%1").arg(i + 1) + suffix) && ok;
        }
        ok = save(app::InfoArtwork::howItWorksLight(640, *palette), dir + QStringLiteral("/howitworks_light") + suffix) && ok;
        ok = save(app::InfoArtwork::howItWorksTrace(640, *palette), dir + QStringLiteral("/howitworks_trace") + suffix) && ok;
    }
    ok = save(app::InfoArtwork::emailEditButton(3), dir + QStringLiteral("/emaileditbutton.png")) && ok;
    return ok ? 0 : 1;
}
