#pragma once

#include <QColor>
#include <QIcon>

namespace lumitra::app {

// The toolbar's glyphs, drawn so that they need no image files.
namespace ResultsIcons {
QIcon trash(QColor colour, int size);
QIcon share(QColor colour, int size);
} // namespace ResultsIcons

} // namespace lumitra::app
