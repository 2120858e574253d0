#pragma once

#include <QImage>
#include <QString>

namespace lumitra::app {

// The application's own drawings: the icon, the checkbox images and the
// navigation bar's background. The artwork tool writes them as PNG files
// into the resources, where the application loads them.
namespace Artwork {

QImage appIcon(int size);
QImage checkbox(bool marked, int size);
// "topbar.png": the navigation bar's background, stretched to the bar.
QImage topBar(int width, int height);


} // namespace Artwork
} // namespace lumitra::app
