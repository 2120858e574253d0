#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace lumitra {

// The application's own drawings: the icon, the checkbox images and the
// navigation bar's background. The
// artwork tool writes them as PNG files; the app loads the images by name
// from the resources and draws them itself if a file is missing or broken.
namespace Artwork {

QImage appIcon(int size);
QImage checkbox(bool marked, int size);
// "topbar.png": the navigation bar's background, stretched to the bar.
QImage topBar(int width, int height);

// "checkbox_marked.png" and the like, from resources/images, at the given
// logical size.
QPixmap image(const QString& name, int logicalSize);

} // namespace Artwork
} // namespace lumitra
